// One of the notebook's batteries: what it is (capacities, voltage, rates,
// charge-control features, condition), what it holds now, and how its charge
// moves while time passes. It fills the firmware library's status and
// extended records the way the library reports a battery.
#pragma once
#include <string>

#include "win_types.h"

namespace notebook {

inline constexpr size_t kBatteryStatusSize = 309;
inline constexpr size_t kBatteryExtendedSize = 100;

// The status word's condition bits the firmware reports (status +20).
inline constexpr DWORD kConditionCapacityLow = 1u << 1;  // worn: full charge far below design
inline constexpr DWORD kConditionReplaceSoon = 1u << 2;
inline constexpr DWORD kConditionOverheat = 1u << 4;
inline constexpr DWORD kConditionCellImbalance = 1u << 5;
inline constexpr DWORD kConditionCalibrate = 1u << 6;
inline constexpr DWORD kConditionFailing = 1u << 7;

enum class BatteryActivity { Idle = 0, Charging = 1, Discharging = 2 };

struct BatteryConfig {
  bool present = true;
  bool builtIn = true;  // non-replaceable
  // mWh; the charge is what the battery holds at install.
  DWORD designCapacity = 48000;
  DWORD fullChargeCapacity = 46000;
  DWORD charge = 36800;
  DWORD voltage = 11100;        // mV
  DWORD chargeRate = 30000;     // mW while charging
  DWORD dischargeRate = 12000;  // mW while the notebook runs on it
  bool startThresholdCapable = true;
  bool stopThresholdCapable = true;
  bool inhibitCapable = false;
  bool dischargeCapable = true;
  DWORD condition = 0;       // the condition bits above
  DWORD warningLevel = 0;    // status +289: 10 or 20 when the firmware warns of wear
  DWORD conditionFlag = 0;   // status +285
  DWORD warrantyYears = 1;   // added to the date (bits 12-15 of status +305)
  BYTE extendedFlag = 0;     // extended record byte 47
  std::string identifier = "ZB-4800";
  std::string date = "2026-03-15";  // "%04d-%02d-%02d"
};

class SimulatedBattery {
 public:
  SimulatedBattery() = default;
  explicit SimulatedBattery(const BatteryConfig& config);

  const BatteryConfig& Config() const { return m_config; }
  BatteryConfig& Config() { return m_config; }

  // mWh held now; setting clamps to the full-charge capacity.
  DWORD Charge() const { return m_charge; }
  void SetCharge(DWORD mWh);
  DWORD Percent() const;

  // 0 = off.
  DWORD StartThreshold() const { return m_startThreshold; }
  DWORD StopThreshold() const { return m_stopThreshold; }
  void SetStartThreshold(DWORD percent) { m_startThreshold = percent; }
  void SetStopThreshold(DWORD percent);
  bool ChargeInhibited() const { return m_inhibit; }
  void SetChargeInhibited(bool on) { m_inhibit = on; }
  bool ForcedDischarge() const { return m_forcedDischarge; }
  void SetForcedDischarge(bool on) { m_forcedDischarge = on; }

  // What the battery does for the next stretch of time: on line power it
  // charges unless it is full, inhibited, stopped at the stop threshold (and
  // not yet below the start threshold again) or force-discharging; on battery
  // power it discharges when it is the one powering the notebook.
  BatteryActivity Activity(bool linePower, bool powersNotebook) const;
  // Seconds until the activity would change by itself (full, empty, stop
  // threshold reached); infinity when it never would.
  double SecondsToChange(bool linePower, bool powersNotebook) const;
  // Moves the charge by the activity over the seconds; a full or an empty
  // battery stops there, and reaching the stop threshold holds charging off.
  void PassTime(double seconds, bool linePower, bool powersNotebook);

  // The records as SM_GetSmartBatteryStatusEx fills them (the callers' size
  // fields are kept). Times are in minutes.
  void FillStatus(BYTE* status, bool linePower, bool powersNotebook) const;
  void FillExtended(BYTE* extended) const;

 private:
  // A forced discharge of a battery above its stop threshold ends when the
  // charge has come down to it, as the firmware brings a battery into its
  // band: that charge in mWh, or 0 when no such end is due (at or below the
  // threshold the discharge runs on, and on battery power the notebook's load does).
  double ForcedDischargeEndsAt(bool linePower, bool powersNotebook) const;

  BatteryConfig m_config;
  DWORD m_charge = 0;
  double m_fraction = 0;  // of a mWh, carried between stretches of time
  DWORD m_startThreshold = 0;
  DWORD m_stopThreshold = 0;
  bool m_inhibit = false;
  bool m_forcedDischarge = false;
  // Set when charging reached the stop threshold; cleared below the start threshold.
  bool m_heldAtStop = false;
};

}  // namespace notebook

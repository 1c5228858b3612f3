// The battery-health mode of a built-in battery: while it is on, charging
// starts below 45 % and stops at 50 %, and entering it discharges a fuller
// battery down toward that band. The mode's state lives in the battery's
// "BatteryHealth" bits and in the battery itself; the object lives for one
// request.
#pragma once
#include "afx.h"
#include "battery/BatteryRecords.h"

class CZoltBattery;
class CZoltBatteryTotal;

class CBatteryHealthMode {
 public:
  // "BatteryHealth" bits.
  static constexpr DWORD kDefaultModeBits = 1;
  static constexpr DWORD kModeOn = 2;
  static constexpr DWORD kDischargeStarted = 4;
  static constexpr DWORD kStartThresholdPercent = 45;
  static constexpr DWORD kStopThresholdPercent = 50;

  // The battery is one of the combined battery's, whose lock guards its
  // status record; neither is owned.
  CBatteryHealthMode(CZoltBatteryTotal* total, CZoltBattery* battery) : m_total(total), m_battery(battery) {}
  virtual ~CBatteryHealthMode() = default;

  // Reads the bits whether or not the battery is built in.
  BOOL IsOn() const;
  // The battery is non-replaceable, as the combined battery's last update read it.
  bool IsBuiltIn() const;
  // Both do nothing for a replaceable battery.
  void Enter();
  void Exit();

  DWORD GetModeBits() const;
  void SetDischargingFlag(BOOL on);
  void ApplyThresholds();
  void ClearThresholds();
  void StartDischarge();
  void StopDischarge();

 private:
  // One read-modify-write of "BatteryHealth", serialized with every other.
  void ChangeModeBits(DWORD set, DWORD clear);
  // The battery's record as the combined battery's last update left it.
  battery::StatusRecord ReadStatus() const;
  static bool IsDischarging(const battery::StatusRecord& status);
  // Neither bit 4 nor bit 20 of window word 0: the stop threshold may go to the battery.
  static bool MaySendStopThreshold();
  void NotifyDischargeChanged() const;

  CZoltBatteryTotal* m_total;
  CZoltBattery* m_battery;
};

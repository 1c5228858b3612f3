// One of the notebook's two batteries (index 1 or 2) as the firmware-interface
// library reports it: its last status and extended records, the condition
// flags derived from them, its charge-control capabilities and its charge
// thresholds from the settings.
//
// The object has no lock: its records change only in Update, which the
// combined battery runs under its mutex; readers of the records go through
// the combined battery too.
#pragma once
#include <array>
#include <mutex>

#include "afx.h"
#include "battery/BatteryRecords.h"
#include "platform/CZoltExtDllQkpwr.h"

class CZoltBattery {
 public:
  // Capability bits.
  static constexpr DWORD kCanSetStartThreshold = 1;
  static constexpr DWORD kCanSetStopThreshold = 2;
  static constexpr DWORD kCanInhibitCharge = 4;
  static constexpr DWORD kCanForceDischarge = 16;
  // Flags of GetStatusFlags besides the condition word.
  static constexpr DWORD kStatusFlagError = 0x4000;
  static constexpr DWORD kStatusFlagNotInstalled = 0x8000;
  // Which threshold a setting is of.
  static constexpr int kStartThreshold = 0;
  static constexpr int kStopThreshold = 1;

  // An index other than 1 or 2 leaves the object invalid (index -1), without firmware calls.
  CZoltBattery(int index, CZoltExtDllQkpwr* firmware);
  CZoltBattery(const CZoltBattery&) = delete;
  CZoltBattery& operator=(const CZoltBattery&) = delete;
  virtual ~CZoltBattery();

  virtual DWORD IsInstalled();
  // Copy the stored record (309 and 100 bytes); FALSE only for an invalid object.
  virtual BOOL GetStatus(BYTE* status);
  virtual BOOL GetExtInfo(BYTE* extended);
  // 0 invalid; 0x8000 not installed; else the condition word, with 0x4000 for state -1.
  virtual DWORD GetStatusFlags();
  virtual DWORD SetDischargeAllowed(DWORD allowed);
  // The power in mW the battery delivers or takes; TRUE when it is nonzero.
  virtual BOOL GetWattage(DWORD* wattage);

  // Reads both records afresh; FALSE when the read failed (state -2 then).
  BOOL Update();
  void RefreshThresholds();
  // The percentage of the threshold when it is on, 0 when it is off or unreadable.
  DWORD ReadThresholdSetting(int which);
  BOOL WriteThresholdSetting(int which, DWORD percentage);
  // "SOFTWARE\Tavrin\ZOLTV\Data", and the battery's identifier below it when it has one,
  // as the last update read it. Safe beside an update on another thread.
  CString GetSettingsKeyPath() const;

  // TRUE when the firmware call answered 0; each needs an installed battery.
  BOOL ClearInhibitCharge();
  BOOL SetChargeStartThreshold(DWORD percentage);
  BOOL SetChargeStopThreshold(DWORD percentage);
  BOOL SetForcedDischarge(BOOL on);

  // Full-charge capacity in percent of the design capacity.
  DWORD GetChargePercent() const;
  // Hours at full charge, in half steps; FALSE when the record gives none.
  BOOL GetTimeValue(double* value) const;
  // The same for the battery as worn as it is.
  BOOL GetScaledTimeValue(double* value) const;
  // The resource string formatted with both time values; empty without them.
  CString FormatTimes(UINT resourceId) const;
  BOOL IsMonitorStateReady() const;
  // The battery's date plus 6 months and its years has passed.
  BOOL IsDatePassed() const;
  BOOL IsNonReplaceable() const;

  int GetIndex() const { return m_index; }
  DWORD GetPresent() const { return m_present; }
  // Condition flags 1 to 10; 0 for another number.
  DWORD GetConditionFlag(int number) const;
  DWORD GetCapabilities() const { return m_capabilities; }
  DWORD GetStartThreshold() const { return m_startThreshold; }
  DWORD GetStopThreshold() const { return m_stopThreshold; }
  DWORD GetDischargeState() const { return m_dischargeState; }
  const CString& GetConditionDate() const { return m_conditionDate; }
  int GetConditionNumber() const { return m_conditionNumber; }
  // The controller's firmware-interface wrapper, which the battery reads through.
  CZoltExtDllQkpwr* GetFirmwareInterface() const { return m_firmware; }

 protected:
  // The combined battery merges into its batteries' records.
  friend class CZoltBatteryTotal;
  static constexpr int kConditionFlags = 10;

  // The charge-control calls take the index and one 32-byte record.
  DWORD CallChargeControl(LPCSTR exportName, FirmwareRecord<32>& record) const;
  void SetConditionFlag(int number, DWORD value) { m_conditionFlags[number - 1] = value; }

  int m_index = -1;
  DWORD m_present = 0;
  DWORD m_installed = 0;
  battery::StatusRecord m_status;
  battery::ExtendedRecord m_extended;
  CZoltExtDllQkpwr* m_firmware = nullptr;
  std::array<DWORD, kConditionFlags> m_conditionFlags{};
  FirmwareRecord<32> m_inhibitRecord;
  FirmwareRecord<32> m_thresholdRecord;
  qkpwr::Record<qkpwr::Discharge> m_dischargeRecord;
  DWORD m_capabilities = 0;
  DWORD m_startThreshold = 0;
  DWORD m_stopThreshold = 0;
  DWORD m_dischargeState = 0;
  CString m_conditionDate;
  int m_conditionNumber = -1;
  DWORD m_dischargeAllowed = 1;

 private:
  // The settings key of the record just read; an update stores it once, so a
  // reader on another thread never builds a path from a record being written.
  CString SettingsKeyPathOfRecord() const;
  mutable std::mutex m_settingsKeyPathLock;
  CString m_settingsKeyPath;
  // A threshold record's +0 after a successful get.
  bool HasCapability(LPCSTR getExport);
  BOOL SetThreshold(LPCSTR setExport, DWORD percentage);
};

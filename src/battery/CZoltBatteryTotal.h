// Both batteries as one power source (index 0): it owns battery 1 and
// battery 2, updates them under its one mutex and merges their status
// records into the combined record. Every copy of a battery's record is taken
// under the same mutex, so a reader never sees a record an update is writing.
#pragma once
#include <memory>

#include "afx.h"
#include "battery/CZoltBattery.h"

class CZoltBatteryTotal : public CZoltBattery {
 public:
  // Which batteries the combined times come from.
  static constexpr DWORD kActivityNone = 0;
  static constexpr DWORD kActivityBoth = 1;
  static constexpr DWORD kActivityBattery1 = 2;
  static constexpr DWORD kActivityBattery2 = 3;

  explicit CZoltBatteryTotal(CZoltExtDllQkpwr* firmware);
  ~CZoltBatteryTotal() override;

  DWORD GetStatusFlags() override;
  DWORD SetDischargeAllowed(DWORD allowed) override;
  BOOL GetWattage(DWORD* wattage) override;

  // Reads both batteries afresh and merges them; FALSE when neither could be read.
  BOOL Update();
  // Under the lock: index 0 the combined record, 1 and 2 the battery's; FALSE
  // (nothing written) for another index.
  BOOL GetBatteryStatus(int index, BYTE* status);
  // Under the lock: the extended record of battery 1 or 2; FALSE for another index.
  BOOL GetBatteryExtInfo(int index, BYTE* extended);

  // Runs reader under the lock, so that all it reads of both batteries is of
  // one update; the lock may be taken again inside (GetBatteryStatus).
  template <class Reader>
  void ReadLocked(Reader&& reader) {
    CSingleLock lock(m_lock.get(), TRUE);
    reader();
  }

  CZoltBattery* GetBattery1() const { return m_battery1.get(); }
  CZoltBattery* GetBattery2() const { return m_battery2.get(); }
  DWORD GetActivity() const { return m_activity; }
  DWORD GetFlag1Batteries() const { return m_flag1Batteries; }
  DWORD GetRecordSource() const { return m_recordSource; }
  DWORD GetSystemBrandID() const { return m_systemBrandID; }
  const CString& GetBIOSBuildID() const { return m_biosBuildID; }
  DWORD GetFirmwareUpdateAutoCheck() const { return m_firmwareUpdateAutoCheck; }
  DWORD GetFirmwareUpdateDisabled() const { return m_firmwareUpdateDisabled; }
  DWORD GetFirmwareUpdateAutoInterval() const { return m_firmwareUpdateAutoInterval; }

 private:
  void MergeStatus(battery::StatusRecord& r1, battery::StatusRecord& r2);
  void ReadFirmwareUpdateSettings();

  DWORD m_activity = kActivityNone;
  std::unique_ptr<CZoltBattery> m_battery1;
  std::unique_ptr<CZoltBattery> m_battery2;
  std::unique_ptr<CMutex> m_lock;
  DWORD m_flag1Batteries = 0;
  DWORD m_recordSource = 1;
  DWORD m_systemBrandID = 0;
  CString m_biosBuildID;
  DWORD m_firmwareUpdateAutoCheck = 0;
  DWORD m_firmwareUpdateDisabled = 0;
  DWORD m_firmwareUpdateAutoInterval = 30;
};

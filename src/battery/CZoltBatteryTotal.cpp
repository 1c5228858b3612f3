/*
 * Joins two battery objects into the single power source that callers see as index 0. Update
 * refreshes both under the mutex, copies their records and, when both are installed, passes the
 * copies to MergeStatus, which takes one as the base and overwrites the sums, times, percentage
 * and flags in it. With a single battery installed its record is taken over unchanged. The
 * combined record and the activity, source and flag members keep the result until the next Update,
 * and GetBatteryStatus copies the record out under the same mutex.
 */
#include "battery/CZoltBatteryTotal.h"

#include <algorithm>
#include <cstring>

#include "control/CZoltCtrl.h"
#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"

using namespace battery;

namespace {

constexpr WCHAR kDataKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr WCHAR kSetupKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Setup";

// The record holds the state as a DWORD; it is compared as a signed LONG, the reverse of the cast
// with which Update stores kStateNotRead.
LONG State(const StatusRecord& record) { return static_cast<LONG>(record.Dword<Status::kState>()); }
bool IsActive(LONG state) { return state == kStateCharging || state == kStateDischarging; }
bool Delivers(const StatusRecord& record) {
  return State(record) == kStateDischarging && record.Dword<Status::kDelivering>() != 0;
}

// Only a REG_DWORD of 4 bytes counts.
bool ReadUserDataDword(LPCWSTR valueName, DWORD& value) {
  ScopedRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kDataKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof(data);
  // A longer value makes the query itself fail, but a shorter one succeeds, so the returned size
  // is checked too. On failure value is left alone and the caller keeps its default.
  if (RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(data)) {
    return false;
  }
  value = data;
  return true;
}

// The sum of a field over the records whose valid flag is set; the combined
// flag becomes 1 when either has it, else keeps the chosen record's.
template <size_t Valid, size_t Field>
void SumValid(StatusRecord& combined, const StatusRecord& r1, const StatusRecord& r2) {
  // A record without its valid flag adds nothing: 20000 valid and 30000 not valid give 20000.
  DWORD sum = 0;
  if (r1.Dword<Valid>() != 0) sum += r1.Dword<Field>();
  if (r2.Dword<Valid>() != 0) sum += r2.Dword<Field>();
  combined.SetDword<Field>(sum);
  if (r1.Dword<Valid>() != 0 || r2.Dword<Valid>() != 0) combined.SetDword<Valid>(1);
}

}  // namespace

CZoltBatteryTotal::CZoltBatteryTotal(CZoltExtDllQkpwr* firmware)
    : CZoltBattery(0, firmware),
      m_battery1(std::make_unique<CZoltBattery>(1, firmware)),
      m_battery2(std::make_unique<CZoltBattery>(2, firmware)),
      m_lock(std::make_unique<CMutex>()) {
  m_index = 0;
  m_installed = (m_battery1->IsInstalled() != 0 || m_battery2->IsInstalled() != 0) ? 1 : 0;
  m_present = m_battery1->GetPresent() + m_battery2->GetPresent();
  // Each capability counts when either battery has it. Stop threshold and charge inhibition go
  // together: if battery 1 has only kCanInhibitCharge, the total gets both bits.
  const DWORD either = m_battery1->GetCapabilities() | m_battery2->GetCapabilities();
  if ((either & kCanSetStartThreshold) != 0) m_capabilities |= kCanSetStartThreshold;
  if ((either & (kCanSetStopThreshold | kCanInhibitCharge)) != 0) {
    m_capabilities |= kCanSetStopThreshold | kCanInhibitCharge;
  }
  if ((either & kCanForceDischarge) != 0) m_capabilities |= kCanForceDischarge;
  {
    ScopedRegKey setup;
    if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_READ, setup.out()) != ERROR_SUCCESS ||
        !QueryRegDword(setup.get(), u"SystemBrandID", m_systemBrandID)) {
      m_systemBrandID = 0;
    }
    CZoltCtrl controller;
    controller.GetBIOSBuildID(m_biosBuildID);
  }
  // Read once here, and 30 stays in place when the value is absent; the other two update settings
  // are read again by Update.
  DWORD interval = 0;
  if (ReadUserDataDword(u"FirmwareUpdateAutoInterval", interval)) m_firmwareUpdateAutoInterval = interval;
}

CZoltBatteryTotal::~CZoltBatteryTotal() {
  {
    // Waits for a call still holding the mutex before the batteries go. The inner block ends the
    // lock before m_lock is destroyed, because the lock object releases the mutex through that
    // pointer.
    CSingleLock lock(m_lock.get(), TRUE);
    m_battery1.reset();
    m_battery2.reset();
  }
  m_lock.reset();
}

DWORD CZoltBatteryTotal::GetStatusFlags() {
  // Battery 2 fills the high word and battery 1 the low word: flags 1 for battery 1 and 3 for
  // battery 2 give 0x00030001. The mask keeps battery 1's upper bits out of battery 2's half.
  return (m_battery2->GetStatusFlags() << 16) | (m_battery1->GetStatusFlags() & 0xFFFF);
}

DWORD CZoltBatteryTotal::SetDischargeAllowed(DWORD allowed) {
  m_battery1->SetDischargeAllowed(allowed);
  m_battery2->SetDischargeAllowed(allowed);
  return CZoltBattery::SetDischargeAllowed(allowed);
}

BOOL CZoltBatteryTotal::GetWattage(DWORD* wattage) {
  // Battery 2 is asked only when battery 1 reports failure, so the wattage is that of one battery
  // and not a sum.
  return m_battery1->GetWattage(wattage) || m_battery2->GetWattage(wattage) ? TRUE : FALSE;
}

BOOL CZoltBatteryTotal::GetBatteryStatus(int index, BYTE* status) {
  CSingleLock lock(m_lock.get(), TRUE);
  switch (index) {
    case 0:
      // The caller's buffer must hold Status::kSize bytes.
      std::memcpy(status, m_status.Data(), Status::kSize);
      return TRUE;
    case 1:
      return m_battery1->GetStatus(status);
    case 2:
      return m_battery2->GetStatus(status);
    default:
      return FALSE;
  }
}

BOOL CZoltBatteryTotal::GetBatteryExtInfo(int index, BYTE* extended) {
  CSingleLock lock(m_lock.get(), TRUE);
  // There is no combined extended record, so index 0 fails like an unknown index.
  CZoltBattery* battery = index == 1 ? m_battery1.get() : (index == 2 ? m_battery2.get() : nullptr);
  return battery != nullptr ? battery->GetExtInfo(extended) : FALSE;
}

BOOL CZoltBatteryTotal::Update() {
  CSingleLock lock(m_lock.get(), TRUE);
  // Only MergeStatus sets another activity, so with fewer than two batteries installed it stays
  // kActivityNone.
  m_activity = kActivityNone;
  m_battery1->Update();
  m_battery2->Update();
  m_present = m_battery1->GetPresent() + m_battery2->GetPresent();
  m_installed = m_present != 0 ? 1 : 0;

  const bool has1 = m_battery1->IsInstalled() != 0;
  const bool has2 = m_battery2->IsInstalled() != 0;
  // Local copies, so that MergeStatus can clear valid flags in them before summing.
  StatusRecord r1;
  StatusRecord r2;
  if (has1) r1 = m_battery1->m_status;
  if (has2) r2 = m_battery2->m_status;

  // A bit mask of the batteries with flag 1 set: 1 for battery 1, 2 for battery 2, 3 for both.
  m_flag1Batteries = (m_battery1->GetConditionFlag(1) != 0 ? 1 : 0) | (m_battery2->GetConditionFlag(1) != 0 ? 2 : 0);
  SetConditionFlag(1, m_flag1Batteries != 0 ? 1 : 0);
  SetConditionFlag(10, (m_battery1->GetConditionFlag(10) != 0 || m_battery2->GetConditionFlag(10) != 0) ? 1 : 0);
  // The combined number is the same kind of mask and not a battery's own number: 2 means that only
  // battery 2 has one, -1 that neither has.
  const int number = (m_battery1->GetConditionNumber() != -1 ? 1 : 0) | (m_battery2->GetConditionNumber() != -1 ? 2 : 0);
  m_conditionNumber = number != 0 ? number : -1;

  m_recordSource = 1;
  if (has1 && has2) {
    MergeStatus(r1, r2);
  } else if (has1) {
    m_status = r1;
  } else if (has2) {
    m_status = r2;
    m_recordSource = 2;
  } else {
    // Only the state and these valid flags are reset; other fields keep their last contents, so a
    // reader must test the flags first.
    m_status.SetDword<Status::kState>(static_cast<DWORD>(kStateNotRead));
    m_status.SetDword<Status::kPercentValid>(0);
    m_status.SetDword<Status::kTimeValid>(0);
    m_status.SetDword<Status::kChargeTimeValid>(0);
    return FALSE;
  }

  SetConditionFlag(2, m_battery1->GetConditionFlag(2) | m_battery2->GetConditionFlag(2));
  // The worn-battery flag of each battery: flag 3 tells battery 2's, flag 4 battery 1's.
  SetConditionFlag(3, m_battery2->GetConditionFlag(4));
  SetConditionFlag(4, m_battery1->GetConditionFlag(4));
  for (int flag = 5; flag <= 9; ++flag) {
    SetConditionFlag(flag, m_battery1->GetConditionFlag(flag) | m_battery2->GetConditionFlag(flag));
  }
  ReadFirmwareUpdateSettings();
  return TRUE;
}

void CZoltBatteryTotal::ReadFirmwareUpdateSettings() {
  DWORD value = 0;
  // Only the low byte counts: 0x100 reads as 0, 0x101 as 1. A missing value keeps the last setting
  // here, while the disabled switch below falls back to 0.
  if (ReadUserDataDword(u"FirmwareUpdateAutoCheck", value)) m_firmwareUpdateAutoCheck = (value & 0xFF) != 0 ? 1 : 0;
  m_firmwareUpdateDisabled = 0;
  if (ReadUserDataDword(u"FirmwareUpdateDisabled", value)) m_firmwareUpdateDisabled = (value & 0xFF) != 0 ? 1 : 0;
}

void CZoltBatteryTotal::MergeStatus(StatusRecord& r1, StatusRecord& r2) {
  // Chooses the base record by rank: charging or discharging first, then state 0, then the error
  // state. Battery 1 wins ties, so with battery 1 charging and battery 2 discharging r1 is taken;
  // with battery 1 at 0 and battery 2 discharging it is r2.
  const LONG s1 = State(r1);
  const LONG s2 = State(r2);
  bool second = false;
  if (s1 == s2 || IsActive(s1)) {
    second = false;
  } else if (IsActive(s2)) {
    second = true;
  } else if (s1 == 0) {
    second = false;
  } else if (s2 == 0) {
    second = true;
  } else if (s1 == kStateError) {
    second = false;
  } else {
    second = s2 == kStateError;
  }
  m_status = second ? r2 : r1;
  if (second) m_recordSource = 2;

  // The battery that powers the notebook is the one whose time counts.
  if (Delivers(m_battery1->m_status)) {
    m_battery2->m_status.SetDword<Status::kTimeValid>(0);
    r2.SetDword<Status::kTimeValid>(0);
  } else if (Delivers(m_battery2->m_status)) {
    m_battery1->m_status.SetDword<Status::kTimeValid>(0);
    r1.SetDword<Status::kTimeValid>(0);
  }

  SumValid<Status::kRemainingValid, Status::kRemaining>(m_status, r1, r2);
  SumValid<Status::kFullChargeValid, Status::kFullCharge>(m_status, r1, r2);
  SumValid<Status::kTimeValid, Status::kTime>(m_status, r1, r2);
  SumValid<Status::kChargeTimeValid, Status::kChargeTime>(m_status, r1, r2);

  // Taken from the copies after the clearing above. The order of the tests decides mixed cases:
  // only a charge time from battery 1 and only a running time from battery 2 give
  // kActivityBattery1.
  const bool time1 = r1.Dword<Status::kTimeValid>() != 0;
  const bool time2 = r2.Dword<Status::kTimeValid>() != 0;
  const bool charge1 = r1.Dword<Status::kChargeTimeValid>() != 0;
  const bool charge2 = r2.Dword<Status::kChargeTimeValid>() != 0;
  if ((time1 && time2) || (charge1 && charge2)) {
    m_activity = kActivityBoth;
  } else if ((time1 && !time2) || (charge1 && !charge2)) {
    m_activity = kActivityBattery1;
  } else if ((time2 && !time1) || (charge2 && !charge1)) {
    m_activity = kActivityBattery2;
  }

  m_status.SetDword<Status::kPercentValid>(1);
  const bool capacities1 = r1.Dword<Status::kRemainingValid>() != 0 && r1.Dword<Status::kFullChargeValid>() != 0;
  const bool capacities2 = r2.Dword<Status::kRemainingValid>() != 0 && r2.Dword<Status::kFullChargeValid>() != 0;
  if (capacities1 && capacities2) {
    const DWORD full = m_status.Dword<Status::kFullCharge>();
    // Two full batteries show 100 even if their summed capacities would give less.
    if (r1.Dword<Status::kPercent>() == 100 && r2.Dword<Status::kPercent>() == 100) {
      m_status.SetDword<Status::kPercent>(100);
    } else if (full != 0) {
      // Multiplied in 64 bits, as a DWORD would overflow above 42949672. Fractions round up below
      // 99: 45100 of 100000 gives 45 with a remainder, so 46. From 99 on they round down, so 99900
      // of 100000 stays 99 and 100 is not shown early. The cap covers a remaining sum above the
      // full one.
      const ULONGLONG scaled = static_cast<ULONGLONG>(m_status.Dword<Status::kRemaining>()) * 100;
      const ULONGLONG q = scaled / full;
      const ULONGLONG r = scaled % full;
      const ULONGLONG percent = (q < 99 && r != 0) ? q + 1 : q;
      m_status.SetDword<Status::kPercent>(static_cast<DWORD>(std::min<ULONGLONG>(percent, 100)));
    } else {
      // A full capacity of zero cannot be divided by, so the percentage is marked invalid.
      m_status.SetDword<Status::kFullCharge>(0);
      m_status.SetDword<Status::kPercentValid>(0);
    }
  } else if (r1.Dword<Status::kPercentValid>() == 0) {
    m_status.SetDword<Status::kPercent>(r2.Dword<Status::kPercent>());
  } else if (r2.Dword<Status::kPercentValid>() != 0) {
    // Without all capacities the two percentages are averaged unweighted and cut to a whole
    // number: 80 and 51 give 65.
    m_status.SetDword<Status::kPercent>((r1.Dword<Status::kPercent>() + r2.Dword<Status::kPercent>()) / 2);
  } else {
    m_status.SetDword<Status::kPercent>(r1.Dword<Status::kPercent>());
  }

  m_status.SetDword<Status::kOrFlag>(r1.Dword<Status::kOrFlag>() != 0 || r2.Dword<Status::kOrFlag>() != 0 ? 1 : 0);
  m_status.SetDword<Status::kWarningLevel>(std::max(r1.Dword<Status::kWarningLevel>(), r2.Dword<Status::kWarningLevel>()));
}

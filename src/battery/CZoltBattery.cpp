/*
 * Turns the firmware's answers about one battery into stored records, condition flags,
 * capabilities and a settings key path, and sends charge control back. The constructor probes the
 * capabilities once; Update then replaces both records, rebuilds the path and flags and ends in
 * RefreshThresholds, which adjusts the charge time by the stored stop threshold. The getters and
 * time calculations work on what the last Update left, so they make no firmware call of their own.
 * The settings key path alone has a lock, because it may be read while an update runs; an index of
 * -1 marks an invalid object.
 */
#include "battery/CZoltBattery.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"
#include "platform/BackgroundWindow.h"

using namespace battery;

namespace {

constexpr WCHAR kDataKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr size_t kIdentifierUnits = 32;  // with the terminator

struct ThresholdValueNames {
  LPCWSTR control;
  LPCWSTR percentage;
};
constexpr ThresholdValueNames kThresholdValues[] = {
    {u"ChargeStartControl", u"ChargeStartPercentage"},
    {u"ChargeStopControl", u"ChargeStopPercentage"},
};

// Window word 0 holds one bit a battery that keeps the charge-stop threshold from scaling the time.
constexpr DWORD kChargeStopLineBit[] = {0, 0x10, 0x100000};

// A value reduced to half steps: its whole part, plus 0.5 when its fraction is at least a half.
double HalfSteps(double x) {
  // Rounds down to the half step: 3.7 becomes 3.5 and 3.4 becomes 3.0.
  const double whole = std::floor(x);
  return whole + (x - whole >= 0.5 ? 0.5 : 0.0);
}

// An ANSI text of a record, bounded by end even without its terminator.
template <size_t Size>
std::string RecordText(const FirmwareRecord<Size>& record, size_t offset, size_t end) {
  const char* text = reinterpret_cast<const char*>(record.Data() + offset);
  return std::string(text, strnlen(text, end - offset));
}

}  // namespace

CZoltBattery::CZoltBattery(int index, CZoltExtDllQkpwr* firmware)
    : m_firmware(firmware), m_settingsKeyPath(kDataKey) {
  // -2 tells readers that no update has succeeded yet; it is set even for an invalid index.
  m_status.SetDword<Status::kState>(static_cast<DWORD>(kStateNotRead));
  if (index != 1 && index != 2) return;
  // Has to be set before the probes below, which pass m_index to the firmware.
  m_index = index;
  m_installed = m_firmware != nullptr
                    ? m_firmware->CallStatus("SM_IsSmartBatteryInstalled", static_cast<DWORD>(m_index))
                    : CZoltExtDll::kMissingStatus;
  m_present = m_installed == 1 ? 1 : 0;
  if (HasCapability("SM_GetChargeStartCapacityThreshold")) m_capabilities |= kCanSetStartThreshold;
  if (HasCapability("SM_GetChargeStopCapacityThreshold")) m_capabilities |= kCanSetStopThreshold;
  // Inhibiting charge is probed only as a substitute when the stop threshold can't be set, so the
  // two bits exclude each other.
  if ((m_capabilities & kCanSetStopThreshold) == 0 &&
      CallChargeControl("SM_GetInhibitChargeStatus", m_inhibitRecord) == 0 &&
      m_inhibitRecord.Dword<InhibitCharge::kAvailable>() != 0) {
    m_capabilities |= kCanInhibitCharge;
  }
  if (m_firmware != nullptr && m_firmware->GetDischargeStatus(static_cast<DWORD>(m_index), m_dischargeRecord) == 0 &&
      m_dischargeRecord.Dword<qkpwr::Discharge::kAvailable>() != 0) {
    m_capabilities |= kCanForceDischarge;
  }
}

CZoltBattery::~CZoltBattery() = default;

DWORD CZoltBattery::CallChargeControl(LPCSTR exportName, FirmwareRecord<32>& record) const {
  if (m_firmware == nullptr) return CZoltExtDll::kMissingStatus;
  return m_firmware->CallStatus(exportName, static_cast<DWORD>(m_index), record.Data());
}

bool CZoltBattery::HasCapability(LPCSTR getExport) {
  return CallChargeControl(getExport, m_thresholdRecord) == 0 &&
         m_thresholdRecord.Dword<ChargeThreshold::kSettable>() != 0;
}

DWORD CZoltBattery::IsInstalled() { return m_installed; }

BOOL CZoltBattery::GetStatus(BYTE* status) {
  if (m_index == -1) return FALSE;
  std::memcpy(status, m_status.Data(), Status::kSize);
  return TRUE;
}

BOOL CZoltBattery::GetExtInfo(BYTE* extended) {
  if (m_index == -1) return FALSE;
  std::memcpy(extended, m_extended.Data(), Extended::kSize);
  return TRUE;
}

DWORD CZoltBattery::GetStatusFlags() {
  if (m_index == -1) return 0;
  if (IsInstalled() == 0) return kStatusFlagNotInstalled;
  DWORD flags = m_status.Dword<Status::kCondition>();
  if (static_cast<LONG>(m_status.Dword<Status::kState>()) == kStateError) flags |= kStatusFlagError;
  return flags;
}

DWORD CZoltBattery::SetDischargeAllowed(DWORD allowed) {
  // 0 makes RefreshThresholds skip the discharge query, so m_dischargeState keeps its last value.
  m_dischargeAllowed = allowed;
  return allowed;
}

BOOL CZoltBattery::GetWattage(DWORD* wattage) {
  if (m_status.Dword<Status::kCurrentValid>() == 0 || m_status.Dword<Status::kVoltageValid>() == 0) return FALSE;
  // The product is taken modulo 2^32 as a signed 32-bit value, as the firmware's figures are.
  const DWORD product = (m_status.Dword<Status::kVoltage>() / 10) * m_status.Dword<Status::kCurrent>();
  // Dividing by 10 before and by 100 after keeps the product smaller than a single division by
  // 1000 would: 12000 and -1500 give 1200 * -1500 = -1800000, then -18000, reported as 18000. The
  // sign of a discharging current is dropped.
  const LONG w = static_cast<LONG>(product) / 100;
  *wattage = static_cast<DWORD>(w < 0 ? -w : w);
  return *wattage != 0 ? TRUE : FALSE;
}

DWORD CZoltBattery::GetConditionFlag(int number) const {
  return number >= 1 && number <= kConditionFlags ? m_conditionFlags[number - 1] : 0;
}

BOOL CZoltBattery::Update() {
  // Flag 1 is left out: it keeps its old value until the call's outcome is known.
  for (int number = 2; number <= kConditionFlags; ++number) SetConditionFlag(number, 0);
  if (m_index == -1) return FALSE;
  StatusRecord status;
  ExtendedRecord extended;
  status.SetDword<Status::kRecordSize>(Status::kSize);
  extended.SetDword<Extended::kRecordSize>(Extended::kSize);
  const DWORD result = m_firmware != nullptr
                           ? m_firmware->CallStatus("SM_GetSmartBatteryStatusEx", static_cast<DWORD>(m_index),
                                                    status.Data(), extended.Data())
                           : CZoltExtDll::kMissingStatus;
  // Stored before the path is built, since SettingsKeyPathOfRecord reads m_status.
  m_status = status;
  m_extended = extended;
  {
    const CString path = SettingsKeyPathOfRecord();
    std::lock_guard<std::mutex> guard(m_settingsKeyPathLock);
    m_settingsKeyPath = path;
  }
  if (result != 0) {
    m_present = 0;
    m_installed = 0;
    SetConditionFlag(1, 0);
    m_conditionNumber = -1;
    m_status.SetDword<Status::kConditionSelector>(0);
    // The record was replaced even though the call failed, so its state is overwritten to keep
    // readers from taking it as read.
    m_status.SetDword<Status::kState>(static_cast<DWORD>(kStateNotRead));
    return FALSE;
  }
  m_installed = 1;
  m_present = 1;
  SetConditionFlag(10, m_status.Dword<Status::kFlag10Source>() == 0x100 ? 1 : 0);
  SetConditionFlag(1, m_status.Dword<Status::kConditionFlag1>());
  const DWORD condition = m_status.Dword<Status::kCondition>();
  const DWORD index = static_cast<DWORD>(m_index);
  // Some flags carry the battery's index and others a plain 1. With condition 0x0D on battery 2,
  // flag 2 becomes 2, flags 4 and 6 to 9 become 0, and the stored condition is reduced to 0x04.
  SetConditionFlag(2, (condition & 0x04) != 0 ? index : 0);
  SetConditionFlag(4, (condition & 0x02) != 0 ? 1 : 0);
  SetConditionFlag(6, (condition & 0x10) != 0 ? index : 0);
  SetConditionFlag(7, (condition & 0x20) != 0 ? index : 0);
  SetConditionFlag(8, (condition & 0x40) != 0 ? 1 : 0);
  SetConditionFlag(9, (condition & 0x80) != 0 ? index : 0);
  m_status.SetDword<Status::kCondition>(condition & ~DWORD{0x09});
  RefreshThresholds();
  return TRUE;
}

// Expects a fresh record: the scaled charge time is written back into m_status, so a second run on
// the same record would scale it again, 120 minutes at 80 % to 96 and then to 76.
void CZoltBattery::RefreshThresholds() {
  if ((m_capabilities & kCanSetStartThreshold) != 0) m_startThreshold = ReadThresholdSetting(kStartThreshold);
  if ((m_capabilities & (kCanSetStopThreshold | kCanInhibitCharge)) != 0) {
    m_stopThreshold = ReadThresholdSetting(kStopThreshold);
    const DWORD line = ReadBackgroundWindowWord(kBkGndChargeStopWord);
    // m_index is 1 or 2 here, because the constructor gives an invalid object no capability bits.
    if ((line & kChargeStopLineBit[m_index]) == 0 && m_stopThreshold != 0 &&
        static_cast<LONG>(m_status.Dword<Status::kState>()) == kStateCharging &&
        m_status.Dword<Status::kChargeTimeValid>() != 0) {
      const DWORD scaled = m_status.Dword<Status::kChargeTime>() * m_stopThreshold / 100;
      m_status.SetDword<Status::kChargeTime>(scaled & 0xFFFF);
    }
  }
  if (m_dischargeAllowed != 0 && (m_capabilities & kCanForceDischarge) != 0 && m_firmware != nullptr &&
      m_firmware->GetDischargeStatus(static_cast<DWORD>(m_index), m_dischargeRecord) == 0 &&
      m_dischargeRecord.Dword<qkpwr::Discharge::kAvailable>() != 0) {
    m_dischargeState = m_dischargeRecord.Dword<qkpwr::Discharge::kState>();
  }
  m_conditionNumber =
      m_firmware != nullptr
          ? m_firmware->GetLastConditionData(static_cast<DWORD>(m_index),
                                             m_status.Dword<Status::kConditionSelector>(), m_conditionDate)
          : -1;
  if (m_conditionNumber == -1) m_conditionDate = CString(u"");
}

CString CZoltBattery::GetSettingsKeyPath() const {
  std::lock_guard<std::mutex> guard(m_settingsKeyPathLock);
  return m_settingsKeyPath;
}

CString CZoltBattery::SettingsKeyPathOfRecord() const {
  CString path(kDataKey);
  if (m_status.Dword<Status::kIdentifierValid>() == 0) return path;
  // The field spans 27 bytes, so its text fits the 32-unit buffer; an empty text converts to 0
  // units and yields the base key.
  const std::string identifier = RecordText(m_status, Status::kIdentifier, Status::kDateValid);
  WCHAR wide[kIdentifierUnits] = {};
  // Cut to the buffer: the identifier keeps at most 31 units and its terminator.
  const int units = MultiByteToWideChar(CP_ACP, 0, identifier.data(), static_cast<int>(identifier.size()), wide,
                                        static_cast<int>(kIdentifierUnits - 1));
  const std::u16string_view name(wide, units > 0 ? static_cast<size_t>(units) : 0);
  // The identifier comes from the battery: one holding a separator would name
  // a key elsewhere under the product's data, so it does not name one at all.
  if (name.empty() || name.find(u'\\') != std::u16string_view::npos) return path;
  CString joined;
  joined.Format(u"%s\\%s", path, CString(name));
  return joined;
}

// The current user's setting under the battery's own key wins; only when its control value can't
// be read does the machine-wide one apply, which comes from the base key without an identifier. A
// user control of 0 ends the search, so the threshold is off even if the machine has it on at 80.
DWORD CZoltBattery::ReadThresholdSetting(int which) {
  const ThresholdValueNames& names = kThresholdValues[which == kStopThreshold ? 1 : 0];
  ScopedRegKey user;
  ScopedRegKey machine;
  HKEY key = nullptr;
  DWORD control = 0;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, GetSettingsKeyPath(), 0, KEY_READ, user.out()) == ERROR_SUCCESS &&
      QueryRegDword(user.get(), names.control, control)) {
    // Remembers the key that supplied the control, so the percentage comes from the same place.
    key = user.get();
  } else if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kDataKey, 0, KEY_READ, machine.out()) == ERROR_SUCCESS &&
             QueryRegDword(machine.get(), names.control, control)) {
    key = machine.get();
  } else {
    return 0;
  }
  if (control == 0) return 0;
  DWORD percentage = 0;
  return QueryRegDword(key, names.percentage, percentage) ? percentage : 0;
}

BOOL CZoltBattery::WriteThresholdSetting(int which, DWORD percentage) {
  const ThresholdValueNames& names = kThresholdValues[which == kStopThreshold ? 1 : 0];
  const CString path = GetSettingsKeyPath();
  ScopedRegKey key;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                      key.out(), &disposition) != ERROR_SUCCESS) {
    return FALSE;
  }
  if (disposition == REG_CREATED_NEW_KEY) CopyFirstInstID(path);
  const DWORD control = percentage != 0 ? 1 : 0;
  RegSetValueExW(key.get(), names.control, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&control), sizeof(control));
  // Turning the threshold off writes control 0 and leaves the old percentage stored;
  // ReadThresholdSetting returns before reading it.
  if (percentage != 0) {
    RegSetValueExW(key.get(), names.percentage, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&percentage),
                   sizeof(percentage));
  }
  return TRUE;
}

BOOL CZoltBattery::ClearInhibitCharge() {
  if (IsInstalled() == 0 || (m_capabilities & kCanInhibitCharge) == 0) return FALSE;
  FirmwareRecord<InhibitCharge::kSize> record;
  return CallChargeControl("SM_SetInhibitChargeStatus", record) == 0 ? TRUE : FALSE;
}

BOOL CZoltBattery::SetThreshold(LPCSTR setExport, DWORD percentage) {
  if (IsInstalled() == 0) return FALSE;
  FirmwareRecord<ChargeThreshold::kSize> record;
  record.SetDword<ChargeThreshold::kPercentage>(percentage);
  return CallChargeControl(setExport, record) == 0 ? TRUE : FALSE;
}

BOOL CZoltBattery::SetChargeStartThreshold(DWORD percentage) {
  return SetThreshold("SM_SetChargeStartCapacityThreshold", percentage);
}

BOOL CZoltBattery::SetChargeStopThreshold(DWORD percentage) {
  return SetThreshold("SM_SetChargeStopCapacityThreshold", percentage);
}

BOOL CZoltBattery::SetForcedDischarge(BOOL on) {
  if (IsInstalled() == 0 || m_firmware == nullptr) return FALSE;
  qkpwr::Record<qkpwr::Discharge> record;
  // Reads the current record first, so that only the state field changes and the rest goes back as
  // the firmware gave it.
  if (m_firmware->GetDischargeStatus(static_cast<DWORD>(m_index), record) != 0) return FALSE;
  record.SetDword<qkpwr::Discharge::kState>(on != FALSE ? 1 : 0);
  return CallChargeControl("SM_SetDischargeStatus", record) == 0 ? TRUE : FALSE;
}

DWORD CZoltBattery::GetChargePercent() const {
  if (m_index == -1 || m_status.Dword<Status::kDesignValid>() == 0 || m_status.Dword<Status::kDesign>() == 0) {
    return 0;
  }
  // Widened to 64 bits because a capacity times 100 can pass 32 bits. A full charge of 42000
  // against a design of 50000 gives 84.
  return static_cast<DWORD>(static_cast<ULONGLONG>(m_status.Dword<Status::kFullCharge>()) * 100 /
                            m_status.Dword<Status::kDesign>());
}

// Projects the time at the present charge to a full one. 89 minutes at 60 % is about 2.47 hours;
// the added 0.05 lifts it to 2.52, which HalfSteps makes 2.5 instead of 2.0. The time's valid
// field is not tested here; GetScaledTimeValue and FormatTimes test it themselves.
BOOL CZoltBattery::GetTimeValue(double* value) const {
  const DWORD minutes = m_status.Dword<Status::kTime>();
  const DWORD percent = m_status.Dword<Status::kPercent>();
  // Without a charge percentage there is no time at full charge to tell.
  if (minutes == 0 || m_index == -1 || GetChargePercent() == 0 || percent == 0) return FALSE;
  *value = HalfSteps((minutes / 60.0) * 100.0 / percent + 0.05);
  return TRUE;
}

BOOL CZoltBattery::GetScaledTimeValue(double* value) const {
  double t = 0;
  if (m_status.Dword<Status::kTimeValid>() == 0 || !GetTimeValue(&t)) return FALSE;
  const double p = GetChargePercent() / 100.0;
  if (p == 0) return FALSE;
  double y = HalfSteps(t / p);
  // Both are exact multiples of 0.5, so == is reliable. At 95 %, 4.0 becomes 4.21 and rounds back
  // to 4.0, so it is raised to 4.5 to keep the two figures apart.
  if (y == t) y += 0.5;
  *value = y;
  return TRUE;
}

CString CZoltBattery::FormatTimes(UINT resourceId) const {
  double first = 0;
  double second = 0;
  if (m_status.Dword<Status::kTimeValid>() == 0 || !GetTimeValue(&first) || !GetScaledTimeValue(&second)) {
    return CString(u"");
  }
  const auto whole = [](double v) { return static_cast<int>(v); };
  const auto tenth = [](double v) { return static_cast<int>((v - std::floor(v)) * 10.0 + 1e-9); };
  CString format;
  format.LoadString(resourceId);
  CString text;
  // The resource string must take four integers in this order; 2.5 and 3.0 hours arrive as 2, 5,
  // 3, 0.
  text.Format(format, whole(first), tenth(first), whole(second), tenth(second));
  return text;
}

BOOL CZoltBattery::IsMonitorStateReady() const {
  // One word serves both batteries: 0x00040003 makes battery 2 ready (4) and battery 1 not (3).
  const DWORD word = ReadBackgroundWindowWord(kBkGndMonitorStateWord);
  if (m_index == 1) return (word & 0xFFFF) >= 4 ? TRUE : FALSE;
  if (m_index == 2) return (word >> 16) >= 4 ? TRUE : FALSE;
  return FALSE;
}

BOOL CZoltBattery::IsDatePassed() const {
  if (m_status.Dword<Status::kDateValid>() == 0) return FALSE;
  const std::string text = RecordText(m_status, Status::kDate, Status::kDateEnd);
  int year = 0;
  int month = 0;
  int day = 0;
  if (std::sscanf(text.c_str(), "%04d-%02d-%02d", &year, &month, &day) != 3) return FALSE;
  // 2021-09-15 with a year field of 3 becomes month 15 of 2024, which the wrap below turns into
  // 2025-03-15.
  month += 6;
  year += static_cast<int>((m_status.Dword<Status::kDateYears>() >> 12) & 15);
  if (month > 12) {
    month -= 12;
    ++year;
  }
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1970 || year > 3000) return FALSE;
  SYSTEMTIME midnight{};
  midnight.wYear = static_cast<WORD>(year);
  midnight.wMonth = static_cast<WORD>(month);
  midnight.wDay = static_cast<WORD>(day);
  FILETIME local{};
  FILETIME utc{};
  // The date means midnight in local time, so it is converted before it is compared with the UTC
  // clock. A day the shifted month lacks, such as 31 August moved to 31 February, makes the
  // conversion fail and the answer FALSE.
  if (!SystemTimeToFileTime(&midnight, &local) || !LocalFileTimeToFileTime(&local, &utc)) return FALSE;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return ticks(now) > ticks(utc) ? TRUE : FALSE;
}

BOOL CZoltBattery::IsNonReplaceable() const {
  return m_extended.Byte<Extended::kNonReplaceable>() != 0 ? TRUE : FALSE;
}

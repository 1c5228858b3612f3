#include "platform/CZoltExtDllQkpwr.h"

#include <climits>
#include <cstring>

#include "control/CDynamicBrightnessControl.h"
#include "control/RegistrySettings.h"
#include "platform/CZoltExtDllNvapi.h"
#include "platform/IsLidBeepCapable.h"

using namespace qkpwr;

namespace {

constexpr WCHAR kLibraryName[] = u"ZOXIF64V.Dll";
constexpr int kBrightnessTries = 5;
constexpr DWORD kBrightnessRetryMs = 20;
constexpr DWORD kNvapiAirplaneModeId = 0xF4C863AC;

// The decimal number at the start of a text as the C library's reading of an
// int takes it: leading white space and a sign, digits up to the first other
// character, 0 without digits; out-of-range numbers stop at the int limits.
int ReadDecimal(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool KeyboardCapable(const Record<KeyboardLight>& record) {
  return record.Dword<KeyboardLight::kCapability0>() != 0 && record.Dword<KeyboardLight::kCapability1>() != 0;
}

// Tells the GPU driver of a switched airplane mode; its answer changes nothing here.
void NotifyNvapiAirplaneMode(BYTE on) {
  const CZoltExtDllNvapi* nvapi = CZoltExtDllNvapi::GetInstance();
  if (nvapi == nullptr || !nvapi->IsInitialized()) return;
  using Fn = int (*)(BYTE* record);
  const Fn notify = nvapi->QueryInterfaceAs<Fn>(kNvapiAirplaneModeId);
  if (notify == nullptr) return;
  FirmwareRecord<8> record;
  record.SetDword<0>(0x10008);  // version 1 of an 8-byte record
  record.SetDword<4>(on != 0 ? 1 : 0);
  notify(record.Data());
}

}  // namespace

CZoltExtDllQkpwr::CZoltExtDllQkpwr(const CString& installDirectory) : m_installDirectory(installDirectory) {
  if (m_installDirectory.IsEmpty()) return;
  m_hModule = LoadLibraryW(m_installDirectory + u"\\" + kLibraryName);
}

CZoltExtDllQkpwr::~CZoltExtDllQkpwr() = default;

bool CZoltExtDllQkpwr::CallWithRetries(LPCSTR exportName, BYTE* record) const {
  for (int attempt = 0; attempt < kBrightnessTries; ++attempt) {
    if (CallStatus(exportName, record) == 0) return true;
    Sleep(kBrightnessRetryMs);
  }
  return false;
}

BOOL CZoltExtDllQkpwr::GetLCDBrightness(DWORD* level, DWORD which) {
  if (level == nullptr) return FALSE;
  Record<LcdBrightness> record;
  if (!CallWithRetries("SM_GetLCDBrightnessStatus", record.Data())) return FALSE;
  if (record.Dword<LcdBrightness::kControlled>() == 0) return FALSE;
  *level = which == 0 ? record.Word<LcdBrightness::kHighest>() : record.Word<LcdBrightness::kCurrent>();
  return TRUE;
}

BOOL CZoltExtDllQkpwr::SetLCDBrightness(WORD level) {
  Record<LcdBrightness> record;
  if (!CallWithRetries("SM_GetLCDBrightnessStatus", record.Data())) return FALSE;
  // Written whatever the control flag says: the firmware decides.
  record.SetWord<LcdBrightness::kCurrent>(level);
  return CallWithRetries("SM_SetLCDBrightnessStatus", record.Data()) ? TRUE : FALSE;
}

DWORD CZoltExtDllQkpwr::GetSoundStatus() {
  Record<Sound> record;
  if (Get("SM_GetSoundStatus", record) != 0) return 0;
  DWORD bits = record.Dword<Sound::kSound>() != 0 ? 1 : 0;
  if (IsLidBeepCapable() != 0 && record.Dword<Sound::kLidBeepCapable>() != 0) {
    bits |= 2;
    const DWORD beep = record.Dword<Sound::kLidBeep>();
    if (beep != GetLidBeepIniStatus()) CDynamicBrightnessControl::GetInstance()->NotifySoundState(beep);
  }
  return bits;
}

DWORD CZoltExtDllQkpwr::GetFanCapabilities() {
  Record<FanControl> record;
  if (Get("SM_GetFANControlStatus", record) != 0 || record.Dword<FanControl::kPresent>() == 0) return 0;
  DWORD bits = 0;
  if (record.Dword<FanControl::kCapability0>() != 0) bits |= 1;
  if (record.Dword<FanControl::kCapability1>() != 0) bits |= 2;
  if (record.Dword<FanControl::kCapability2>() != 0) bits |= 4;
  return bits;
}

DWORD CZoltExtDllQkpwr::GetFanMode() {
  Record<FanControl> record;
  if (Get("SM_GetFANControlStatus", record) != 0) return 0;
  const WORD mode = record.Word<FanControl::kMode>();
  return mode <= 2 ? mode + 1u : 0u;
}

DWORD CZoltExtDllQkpwr::SetFanMode(DWORD mode) {
  if (mode < 1 || mode > 3) return m_failureCode;
  Record<FanControl> record;
  record.SetWord<FanControl::kMode>(static_cast<WORD>(mode - 1));
  return CallStatus("SM_SetFANControlStatus", record.Data());
}

DWORD CZoltExtDllQkpwr::GetCPUPerfMode() {
  Record<CpuPerfControl> record;
  if (Get("SM_GetCPUPerfControlStatus", record) != 0) return 0;
  if (record.Dword<CpuPerfControl::kPresent>() == 0 || record.Dword<CpuPerfControl::kEnabled>() == 0) return 0;
  const WORD mode = record.Word<CpuPerfControl::kMode>();
  return mode <= 3 ? mode + 1u : 0u;
}

DWORD CZoltExtDllQkpwr::SetCPUPerfMode(DWORD mode) {
  Record<CpuPerfControl> record;
  record.SetDword<CpuPerfControl::kEnabled>(1);
  if (mode >= 1 && mode <= 4) record.SetWord<CpuPerfControl::kMode>(static_cast<WORD>(mode - 1));
  return CallStatus("SM_SetCPUPerfControlStatus", record.Data());
}

BOOL CZoltExtDllQkpwr::GetDockingOption() {
  Record<DockingOption> record;
  return Get("SM_GetDockingOption", record) == 0 && record.Dword<DockingOption::kOption>() != 0;
}

BOOL CZoltExtDllQkpwr::GetCPUPowerSavingOption() {
  Record<CpuPowerSavingOption> record;
  return Get("SM_GetCPUPowerSavingOption", record) == 0 && record.Dword<CpuPowerSavingOption::kOption>() != 0;
}

BOOL CZoltExtDllQkpwr::GetPCIBusPowerSavingOption() {
  Record<PciBusPowerSavingOption> record;
  return Get("SM_GetPCIBusPowerSavingOption", record) == 0 && record.Dword<PciBusPowerSavingOption::kOption>() != 0;
}

BOOL CZoltExtDllQkpwr::IsKeyboardLightCapable() {
  Record<KeyboardLight> record;
  return Get("SM_GetKeyboardLightControl", record) == 0 && KeyboardCapable(record);
}

BYTE CZoltExtDllQkpwr::GetKeyboardLightState() {
  Record<KeyboardLight> record;
  return Get("SM_GetKeyboardLightControl", record) == 0 ? record.Byte<KeyboardLight::kState>() : 0;
}

BOOL CZoltExtDllQkpwr::IsKeyboardBacklightCapable() {
  Record<KeyboardLight> record;
  return Get("SM_GetKeyboardBacklightControl", record) == 0 && KeyboardCapable(record);
}

BYTE CZoltExtDllQkpwr::GetKeyboardBacklightLevel() {
  BYTE level = 0;
  QueryKeyboardBacklightLevel(level);
  return level;
}

BOOL CZoltExtDllQkpwr::QueryKeyboardBacklightLevel(BYTE& level) {
  Record<KeyboardLight> record;
  if (Get("SM_GetKeyboardBacklightControl", record) != 0) return FALSE;
  level = record.Byte<KeyboardLight::kState>();
  return TRUE;
}

DWORD CZoltExtDllQkpwr::GetAirplaneMode() {
  if (IsNLS()) return IsNLSAirplane() ? 1 : 0;
  Record<AirplaneMode> record;
  return Get("SM_GetAirplaneModeStatus", record) == 0 ? record.Dword<AirplaneMode::kState>() : 0;
}

DWORD CZoltExtDllQkpwr::SetAirplaneMode(BYTE on) {
  Record<AirplaneMode> record;
  const DWORD got = Get("SM_GetAirplaneModeStatus", record);
  if (got != 0 || record.Dword<AirplaneMode::kSwitchable>() == 0) {
    // A nonzero answer keeps callers from announcing a switch that did not
    // happen; under the NLS switch the caller goes on as if it had.
    if (IsNLS()) return 0;
    return got != 0 ? got : m_failureCode;
  }
  record.SetDword<AirplaneMode::kState>(on);
  const DWORD status = CallStatus("SM_SetAirplaneModeStatus", record.Data());
  if (status == 0) NotifyNvapiAirplaneMode(on);
  return status;
}

int CZoltExtDllQkpwr::GetLastConditionData(DWORD index, DWORD selector, CString& date) {
  if (m_hModule == nullptr) return 0;
  using Fn = DWORD (*)(DWORD, DWORD, char*);
  const Fn fn = FindExportAs<Fn>("SM_GetLastConditionData");
  char text[kConditionTextSize] = {};
  if (fn == nullptr || fn(index, selector, text) == 0) return -1;
  // A text without its NUL inside the buffer is not one; nothing past the buffer is read.
  const size_t length = strnlen(text, sizeof(text));
  if (length == sizeof(text)) return -1;
  WCHAR wide[kConditionTextSize] = {};
  const int written =
      MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length + 1), wide, static_cast<int>(kConditionTextSize));
  if (written < static_cast<int>(kConditionDateLength) + 2) return -1;
  const std::u16string_view converted(wide, static_cast<size_t>(written - 1));
  date = CString(converted.substr(0, kConditionDateLength));
  return ReadDecimal(converted.substr(kConditionDateLength + 1));
}

DWORD CZoltExtDllQkpwr::IsUEFI() { return CallStatus("SM_IsUEFI"); }

DWORD CZoltExtDllQkpwr::GetBiosBuildID() { return CallStatus("SM_GetBiosBuildID"); }

DWORD CZoltExtDllQkpwr::GetDischargeStatus(DWORD batteryIndex, Record<Discharge>& record) {
  record.Clear();
  return CallStatus("SM_GetDischargeStatus", batteryIndex, record.Data());
}

UINT CZoltExtDllQkpwr::GetLidBeepIniStatus() {
  CString path;
  path.Format(u"%s\\%s", m_installDirectory.GetString(), u"Lidbeep.ini");
  return GetPrivateProfileIntW(u"LidCloseBeep", u"Status", 0, path);
}

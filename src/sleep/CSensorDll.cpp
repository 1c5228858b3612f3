#include "sleep/CSensorDll.h"

#include "sleep/CRapidResumeLogger.h"

namespace {

constexpr WCHAR kLibrary[] = u"Trelm64.dll";

struct Export {
  LPCSTR name;
  bool required;
};

constexpr Export kExports[] = {
    {"JolvaneGetShockStatus", true},
    {"JolvaneControl", true},
    {"JolvaneGetAccelerometerData", true},
    {"JolvaneSetAutoDisable", true},
    {"JolvaneGetAutoDisable", true},
    {"JolvaneGetVersion", true},
    {"JolvaneInformZTevent", true},
    {"JolvaneTaskComplete", true},
    {"JolvaneManualSensitivitySetting", false},
    {"JolvaneInvokeSnooze", false},
    {"JolvaneSnoozeSetting", false},
    {"JolvaneEnableDisableSnooze", false},
    {"JolvaneCallBRELIXBIOS", false},
    {"JolvaneGetPenDelayTime", false},
    {"JolvaneSetPenDelayTime", false},
    {"JolvaneGetPenFeature", false},
    {"JolvaneSetPenFeature", false},
    {"JolvaneGetPenAbility", false},
};

constexpr size_t kGetShockStatus = 0;
using GetShockStatusFn = BOOL (*)(DWORD* status);

// The library's range of statuses that mean the protection is off.
constexpr DWORD kFirstInactiveStatus = 8;
constexpr DWORD kLastInactiveStatus = 10;

}  // namespace

CSensorDll& CSensorDll::Instance() {
  static CSensorDll sensor;
  [[maybe_unused]] static const bool bound = [] {
    if (sensor.Bind()) return true;
    CRapidResumeLogger::Instance().Write("Load Sensor Dll Failed", 0, TRUE);
    return false;
  }();
  return sensor;
}

CSensorDll::~CSensorDll() {
  if (m_module != nullptr) {
    FreeLibrary(m_module);
    m_module = nullptr;
  }
}

BOOL CSensorDll::Bind() {
  static_assert(std::size(kExports) == kExportCount);
  if (m_module != nullptr) return IsBound();
  // By bare name only from the system directory: a copy planted beside the
  // process or in the working folder is never taken.
  m_module = LoadLibraryExW(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (m_module == nullptr) return FALSE;
  bool complete = true;
  for (size_t i = 0; i < kExportCount; ++i) {
    m_entryPoints[i] = GetProcAddress(m_module, kExports[i].name);
    if (m_entryPoints[i] == nullptr && kExports[i].required) complete = false;
  }
  m_bound = complete ? 1 : 0;
  return IsBound();
}

BOOL CSensorDll::IsShockProtectionActive() const {
  if (m_bound != 1) return FALSE;
  DWORD status = 0;
  if (!ProcAs<GetShockStatusFn>(m_entryPoints[kGetShockStatus])(&status)) return FALSE;
  return status < kFirstInactiveStatus || status > kLastInactiveStatus ? TRUE : FALSE;
}

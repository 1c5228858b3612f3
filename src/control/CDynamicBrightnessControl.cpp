#include "control/CDynamicBrightnessControl.h"

#include "control/RegistrySettings.h"
#include "platform/COSVersion.h"
#include "platform/Trace.h"

namespace {

constexpr WCHAR kServiceName[] = u"Zolt DBC Service";
constexpr WCHAR kPageOutEventName[] = u"Global\\ZoltPageOutDBCEvent";
// Writing one event of this provider is the service's start trigger.
constexpr GUID kTriggerProvider = {0x7CA88AE2, 0xF18D, 0x4A8F, {0x8B, 0x88, 0x28, 0xA1, 0x36, 0x44, 0xD8, 0x82}};

constexpr DWORD kBatteryStretchOn = 134;
constexpr DWORD kBatteryStretchOff = 150;
constexpr DWORD kSuspendOn = 135;
constexpr DWORD kSuspendOff = 151;
constexpr DWORD kSoundOn = 136;
constexpr DWORD kSoundOff = 154;
constexpr DWORD kOpticalDriveOff = 161;

constexpr DWORD kPollMs = 1000;
constexpr DWORD kNoProgressLimitMs = 3000;

// Closes a manager or service handle when it goes out of scope.
class ScHandle {
 public:
  explicit ScHandle(SC_HANDLE handle) : m_handle(handle) {}
  ScHandle(const ScHandle&) = delete;
  ScHandle& operator=(const ScHandle&) = delete;
  ~ScHandle() {
    if (m_handle) CloseServiceHandle(m_handle);
  }
  SC_HANDLE get() const { return m_handle; }

 private:
  SC_HANDLE m_handle;
};

bool QueryStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS& status) {
  DWORD needed = 0;
  return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status), sizeof(status),
                              &needed) != FALSE;
}

// Windows 6.1 workstations and later start the service on demand.
bool SystemUsesService() { return COSVersion::GetInstance().IsNTWorkstationAtLeast(6, 1); }

}  // namespace

CDynamicBrightnessControl* CDynamicBrightnessControl::GetInstance() {
  static CDynamicBrightnessControl instance;
  return &instance;
}

CDynamicBrightnessControl::CDynamicBrightnessControl() {
  m_pageOutEvent = CreateEventW(nullptr, TRUE, FALSE, kPageOutEventName);
  if (!m_pageOutEvent)
    DriverTrace(DriverTraceLevel::Error, u"page-out event not created (error %u)", GetLastError());
}

CDynamicBrightnessControl::~CDynamicBrightnessControl() {
  if (m_pageOutEvent) CloseHandle(m_pageOutEvent);
}

BOOL CDynamicBrightnessControl::EnsureServiceRunning() {
  if (!SystemUsesService()) return TRUE;
  ScHandle manager(OpenSCManagerW(nullptr, SERVICES_ACTIVE_DATABASEW, SC_MANAGER_CONNECT));
  if (!manager.get()) return FALSE;
  ScHandle service(OpenServiceW(manager.get(), kServiceName, SERVICE_QUERY_STATUS));
  if (!service.get()) return FALSE;
  SERVICE_STATUS_PROCESS status{};
  if (!QueryStatus(service.get(), status)) return FALSE;
  if (status.dwCurrentState == SERVICE_STOPPED) {
    if (!TriggerServiceStart()) return FALSE;
    // A service that does not come up is still sent its code; the caller learns
    // nothing more from the wait.
    WaitServiceRunning(service.get());
  }
  return TRUE;
}

BOOL CDynamicBrightnessControl::TriggerServiceStart() {
  REGHANDLE registration = 0;
  if (EventRegister(&kTriggerProvider, nullptr, nullptr, &registration) != ERROR_SUCCESS) return FALSE;
  const EVENT_DESCRIPTOR descriptor{};
  const ULONG written = EventWrite(registration, &descriptor, 0, nullptr);
  EventUnregister(registration);
  return written == ERROR_SUCCESS;
}

BOOL CDynamicBrightnessControl::WaitServiceRunning(SC_HANDLE service) {
  SERVICE_STATUS_PROCESS status{};
  if (!QueryStatus(service, status)) return FALSE;
  DWORD progressTick = GetTickCount();
  if (status.dwCurrentState == SERVICE_RUNNING) return TRUE;
  DWORD checkPoint = status.dwCheckPoint;
  for (;;) {
    Sleep(kPollMs);
    if (!QueryStatus(service, status)) return FALSE;
    if (status.dwCheckPoint > checkPoint) {
      checkPoint = status.dwCheckPoint;
      progressTick = GetTickCount();
    } else if (GetTickCount() - progressTick > kNoProgressLimitMs) {
      return FALSE;
    }
    if (status.dwCurrentState == SERVICE_RUNNING) return TRUE;
  }
}

BOOL CDynamicBrightnessControl::SetBatteryStretch(DWORD on) {
  if (on == ReadDataDword(u"DbcBatteryStretch", 0)) return TRUE;
  return SendControl(on ? kBatteryStretchOn : kBatteryStretchOff);
}

BOOL CDynamicBrightnessControl::NotifySuspend(DWORD on) { return SendControl(on ? kSuspendOn : kSuspendOff); }

BOOL CDynamicBrightnessControl::NotifySoundState(DWORD on) { return SendControl(on ? kSoundOn : kSoundOff); }

BOOL CDynamicBrightnessControl::PowerOffOpticalDrive() { return SendControl(kOpticalDriveOff); }

BOOL CDynamicBrightnessControl::SendControl(DWORD code) {
  EnsureServiceRunning();
  ScHandle manager(OpenSCManagerW(nullptr, SERVICES_ACTIVE_DATABASEW,
                                  SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS));
  if (!manager.get()) return FALSE;
  ScHandle service(OpenServiceW(manager.get(), kServiceName, SERVICE_USER_DEFINED_CONTROL));
  if (!service.get()) return FALSE;
  // The service may refuse the code (not running yet); callers are not told.
  SERVICE_STATUS status{};
  ControlService(service.get(), code, &status);
  return TRUE;
}

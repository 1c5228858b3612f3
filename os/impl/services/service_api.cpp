// The manager's functions over the service table.
#include <cstring>

#include "services/service_table.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_string.h"

using emu::services::ScObject;
using emu::services::Service;

namespace {

constexpr ACCESS_MASK kGenericRead = 0x80000000;
constexpr ACCESS_MASK kGenericWrite = 0x40000000;
constexpr ACCESS_MASK kGenericExecute = 0x20000000;
constexpr ACCESS_MASK kGenericAll = 0x10000000;
constexpr ACCESS_MASK kMaximumAllowed = 0x02000000;
constexpr ACCESS_MASK kReadControl = 0x00020000;

struct Mapping {
  ACCESS_MASK read, write, execute, all;
};
constexpr Mapping kManagerMapping{
    kReadControl | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS,
    kReadControl | SC_MANAGER_CREATE_SERVICE | SC_MANAGER_MODIFY_BOOT_CONFIG,
    kReadControl | SC_MANAGER_CONNECT | SC_MANAGER_LOCK, SC_MANAGER_ALL_ACCESS};
constexpr Mapping kServiceMapping{
    kReadControl | SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_INTERROGATE | SERVICE_ENUMERATE_DEPENDENTS,
    kReadControl | SERVICE_CHANGE_CONFIG,
    kReadControl | SERVICE_START | SERVICE_STOP | SERVICE_PAUSE_CONTINUE | SERVICE_USER_DEFINED_CONTROL,
    SERVICE_ALL_ACCESS};

// The specific rights asked for, or ERROR_ACCESS_DENIED when they exceed what is granted.
bool mapAccess(ACCESS_MASK desired, ACCESS_MASK granted, const Mapping& m, ACCESS_MASK* rights) {
  ACCESS_MASK r = desired & ~(kGenericRead | kGenericWrite | kGenericExecute | kGenericAll | kMaximumAllowed);
  if (desired & kGenericRead) r |= m.read;
  if (desired & kGenericWrite) r |= m.write;
  if (desired & kGenericExecute) r |= m.execute;
  if (desired & kGenericAll) r |= m.all;
  if (desired & kMaximumAllowed) r |= granted;
  if (r & ~granted) return false;
  *rights = r;
  return true;
}

template <class T>
T fail(DWORD error, T answer) {
  SetLastError(error);
  return answer;
}

// The open service behind a handle that holds the right; else the last error is set.
std::shared_ptr<Service> serviceFor(SC_HANDLE handle, ACCESS_MASK right) {
  ScObject object;
  if (!emu::services::FindHandle(handle, &object) || !object.service)
    return fail(ERROR_INVALID_HANDLE, std::shared_ptr<Service>());
  if ((object.access & right) != right) return fail(ERROR_ACCESS_DENIED, std::shared_ptr<Service>());
  return object.service;
}

// Lets the service bring its status up to date before a caller reads it.
void refresh(Service& service) {
  std::function<void()> onQuery;
  {
    std::lock_guard g(service.lock);
    onQuery = service.definition.onQuery;
  }
  if (onQuery) onQuery();
}

SERVICE_STATUS statusOf(Service& service) {
  std::lock_guard g(service.lock);
  return service.definition.status;
}

// The right a control needs, or 0 when ControlService may not send it; the
// error says whether the code is undefined or merely not one to send.
ACCESS_MASK rightFor(DWORD control, DWORD* error) {
  if (control >= 128 && control <= 255) return SERVICE_USER_DEFINED_CONTROL;
  switch (control) {
    case SERVICE_CONTROL_STOP:
      return SERVICE_STOP;
    case SERVICE_CONTROL_INTERROGATE:
      return SERVICE_INTERROGATE;
    case SERVICE_CONTROL_PAUSE:
    case SERVICE_CONTROL_CONTINUE:
    case SERVICE_CONTROL_PARAMCHANGE:
    case SERVICE_CONTROL_NETBINDADD:
    case SERVICE_CONTROL_NETBINDREMOVE:
    case SERVICE_CONTROL_NETBINDENABLE:
    case SERVICE_CONTROL_NETBINDDISABLE:
      return SERVICE_PAUSE_CONTINUE;
  }
  *error = (control == 0 || control > 255) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_SERVICE_CONTROL;
  return 0;
}

// The accept bit a standard control needs; user controls and interrogation need none.
DWORD acceptBitFor(DWORD control) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
      return SERVICE_ACCEPT_STOP;
    case SERVICE_CONTROL_PAUSE:
    case SERVICE_CONTROL_CONTINUE:
      return SERVICE_ACCEPT_PAUSE_CONTINUE;
    case SERVICE_CONTROL_PARAMCHANGE:
      return SERVICE_ACCEPT_PARAMCHANGE;
    case SERVICE_CONTROL_NETBINDADD:
    case SERVICE_CONTROL_NETBINDREMOVE:
    case SERVICE_CONTROL_NETBINDENABLE:
    case SERVICE_CONTROL_NETBINDDISABLE:
      return SERVICE_ACCEPT_NETBINDCHANGE;
  }
  return 0;
}

// What a service without its own control handler does.
DWORD defaultControl(Service& service, DWORD control) {
  std::lock_guard g(service.lock);
  DWORD& state = service.definition.status.dwCurrentState;
  if (control == SERVICE_CONTROL_STOP) state = SERVICE_STOPPED;
  if (control == SERVICE_CONTROL_PAUSE) state = SERVICE_PAUSED;
  if (control == SERVICE_CONTROL_CONTINUE) state = SERVICE_RUNNING;
  return ERROR_SUCCESS;
}

// Delivers the control when the service's state lets it take one.
DWORD deliver(Service& service, DWORD control) {
  std::function<DWORD(DWORD)> onControl;
  {
    std::lock_guard g(service.lock);
    const SERVICE_STATUS& s = service.definition.status;
    if (s.dwCurrentState == SERVICE_STOPPED) return ERROR_SERVICE_NOT_ACTIVE;
    if (s.dwCurrentState == SERVICE_START_PENDING || s.dwCurrentState == SERVICE_STOP_PENDING)
      return ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
    DWORD bit = acceptBitFor(control);
    if (bit && !(s.dwControlsAccepted & bit)) return ERROR_INVALID_SERVICE_CONTROL;
    service.controls.push_back(control);
    onControl = service.definition.onControl;
  }
  return onControl ? onControl(control) : defaultControl(service, control);
}

}  // namespace

SC_HANDLE OpenSCManagerW(LPCWSTR lpMachineName, LPCWSTR lpDatabaseName, DWORD dwDesiredAccess) {
  if (lpMachineName && *lpMachineName) return fail(ERROR_INVALID_NAME, SC_HANDLE());
  if (lpDatabaseName && !EqualsNoCase(lpDatabaseName, SERVICES_ACTIVE_DATABASEW))
    return fail(ERROR_INVALID_NAME, SC_HANDLE());
  // Every caller may connect.
  ACCESS_MASK granted = emu::services::ManagerAccess() | SC_MANAGER_CONNECT;
  ACCESS_MASK rights = 0;
  if (!mapAccess(dwDesiredAccess, granted, kManagerMapping, &rights)) return fail(ERROR_ACCESS_DENIED, SC_HANDLE());
  return emu::services::AddHandle({nullptr, rights | SC_MANAGER_CONNECT});
}

SC_HANDLE OpenServiceW(SC_HANDLE hSCManager, LPCWSTR lpServiceName, DWORD dwDesiredAccess) {
  ScObject manager;
  if (!emu::services::FindHandle(hSCManager, &manager) || manager.service)
    return fail(ERROR_INVALID_HANDLE, SC_HANDLE());
  if (!lpServiceName) return fail(ERROR_INVALID_ADDRESS, SC_HANDLE());
  auto service = emu::services::FindService(lpServiceName);
  if (!service) return fail(ERROR_SERVICE_DOES_NOT_EXIST, SC_HANDLE());
  ACCESS_MASK granted;
  {
    std::lock_guard g(service->lock);
    granted = service->definition.granted;
  }
  ACCESS_MASK rights = 0;
  if (!mapAccess(dwDesiredAccess, granted, kServiceMapping, &rights)) return fail(ERROR_ACCESS_DENIED, SC_HANDLE());
  return emu::services::AddHandle({std::move(service), rights});
}

BOOL CloseServiceHandle(SC_HANDLE hSCObject) {
  if (!emu::services::CloseScHandle(hSCObject)) return fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}

BOOL QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS lpServiceStatus) {
  auto service = serviceFor(hService, SERVICE_QUERY_STATUS);
  if (!service) return FALSE;
  if (!lpServiceStatus) return fail(ERROR_INVALID_ADDRESS, FALSE);
  refresh(*service);
  *lpServiceStatus = statusOf(*service);
  return TRUE;
}

BOOL QueryServiceStatusEx(SC_HANDLE hService, SC_STATUS_TYPE InfoLevel, LPBYTE lpBuffer, DWORD cbBufSize,
                          LPDWORD pcbBytesNeeded) {
  auto service = serviceFor(hService, SERVICE_QUERY_STATUS);
  if (!service) return FALSE;
  if (InfoLevel != SC_STATUS_PROCESS_INFO) return fail(ERROR_INVALID_LEVEL, FALSE);
  if (!pcbBytesNeeded) return fail(ERROR_INVALID_ADDRESS, FALSE);
  *pcbBytesNeeded = sizeof(SERVICE_STATUS_PROCESS);
  if (cbBufSize < sizeof(SERVICE_STATUS_PROCESS)) return fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  if (!lpBuffer) return fail(ERROR_INVALID_ADDRESS, FALSE);
  refresh(*service);
  SERVICE_STATUS_PROCESS record{};
  {
    std::lock_guard g(service->lock);
    std::memcpy(&record, &service->definition.status, sizeof(SERVICE_STATUS));
    // A stopped service has no process.
    record.dwProcessId = record.dwCurrentState == SERVICE_STOPPED ? 0 : service->definition.processId;
  }
  std::memcpy(lpBuffer, &record, sizeof(record));
  return TRUE;
}

BOOL ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS lpServiceStatus) {
  ScObject object;
  if (!emu::services::FindHandle(hService, &object) || !object.service) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpServiceStatus) return fail(ERROR_INVALID_ADDRESS, FALSE);
  DWORD error = ERROR_SUCCESS;
  ACCESS_MASK right = rightFor(dwControl, &error);
  if (!right) return fail(error, FALSE);
  if (!(object.access & right)) return fail(ERROR_ACCESS_DENIED, FALSE);
  error = deliver(*object.service, dwControl);
  // The caller learns the status also when the service could not take the control.
  *lpServiceStatus = statusOf(*object.service);
  if (error != ERROR_SUCCESS) return fail(error, FALSE);
  return TRUE;
}

BOOL StartServiceW(SC_HANDLE hService, DWORD dwNumServiceArgs, LPCWSTR* lpServiceArgVectors) {
  auto service = serviceFor(hService, SERVICE_START);
  if (!service) return FALSE;
  if (dwNumServiceArgs && !lpServiceArgVectors) return fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<std::u16string> args;
  for (DWORD i = 0; i < dwNumServiceArgs; ++i) {
    if (!lpServiceArgVectors[i]) return fail(ERROR_INVALID_PARAMETER, FALSE);
    args.emplace_back(lpServiceArgVectors[i]);
  }
  DWORD error = emu::services::StartStopped(*service, args);
  if (error != ERROR_SUCCESS) return fail(error, FALSE);
  return TRUE;
}

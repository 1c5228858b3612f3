#include "services/service_table.h"

#include <map>

#include "emu/machine.h"
#include "win_error.h"
#include "win_string.h"

namespace emu::services {
namespace {

struct Table {
  std::mutex lock;
  // Keyed by the upper-cased name: service names compare without regard to case.
  std::map<std::u16string, std::shared_ptr<Service>> byName;
  std::map<UINT_PTR, ScObject> handles;
  // Handle values are never reused within a run, so a stale handle stays invalid.
  UINT_PTR next = 1;
  ACCESS_MASK managerAccess = SC_MANAGER_ALL_ACCESS;
};

Table& table() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Table& t = *new Table;
  return t;
}

void reset() {
  auto& t = table();
  std::lock_guard g(t.lock);
  t.byName.clear();
  t.handles.clear();
  t.managerAccess = SC_MANAGER_ALL_ACCESS;
}

struct Registrar {
  Registrar() { RegisterArea({"services", 40, reset, nullptr, nullptr}); }
} registrar;

template <class F>
void withService(std::u16string_view name, F f) {
  if (auto service = FindService(name)) {
    std::lock_guard g(service->lock);
    f(*service);
  }
}

}  // namespace

std::shared_ptr<Service> FindService(std::u16string_view name) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto it = t.byName.find(ToUpper(name));
  return it == t.byName.end() ? nullptr : it->second;
}

ACCESS_MASK ManagerAccess() {
  auto& t = table();
  std::lock_guard g(t.lock);
  return t.managerAccess;
}

SC_HANDLE AddHandle(ScObject object) {
  auto& t = table();
  std::lock_guard g(t.lock);
  UINT_PTR value = (t.next++) * 4 + 0x100000;
  t.handles[value] = std::move(object);
  return reinterpret_cast<SC_HANDLE>(value);
}

bool FindHandle(SC_HANDLE handle, ScObject* object) {
  auto& t = table();
  std::lock_guard g(t.lock);
  auto it = t.handles.find(reinterpret_cast<UINT_PTR>(handle));
  if (it == t.handles.end()) return false;
  *object = it->second;
  return true;
}

bool CloseScHandle(SC_HANDLE handle) {
  auto& t = table();
  std::lock_guard g(t.lock);
  return t.handles.erase(reinterpret_cast<UINT_PTR>(handle)) == 1;
}

DWORD StartStopped(Service& service, const std::vector<std::u16string>& args) {
  std::function<DWORD(const std::vector<std::u16string>&)> onStart;
  {
    std::lock_guard g(service.lock);
    if (service.definition.startType == SERVICE_DISABLED) return ERROR_SERVICE_DISABLED;
    SERVICE_STATUS& s = service.definition.status;
    if (s.dwCurrentState != SERVICE_STOPPED) return ERROR_SERVICE_ALREADY_RUNNING;
    onStart = service.definition.onStart;
    s.dwCurrentState = onStart ? SERVICE_START_PENDING : SERVICE_RUNNING;
    s.dwCheckPoint = 0;
    s.dwWaitHint = 0;
    s.dwWin32ExitCode = NO_ERROR;
  }
  if (!onStart) return ERROR_SUCCESS;
  DWORD error = onStart(args);
  if (error != ERROR_SUCCESS) {
    std::lock_guard g(service.lock);
    service.definition.status.dwCurrentState = SERVICE_STOPPED;
    service.definition.status.dwCheckPoint = 0;
    service.definition.status.dwWin32ExitCode = error;
  }
  return error;
}

void RegisterService(ServiceSpec definition) {
  auto service = std::make_shared<Service>();
  definition.status.dwServiceType = definition.type;
  service->definition = std::move(definition);
  auto& t = table();
  std::lock_guard g(t.lock);
  t.byName[ToUpper(service->definition.name)] = std::move(service);
}

void RemoveService(std::u16string_view name) {
  auto& t = table();
  std::lock_guard g(t.lock);
  t.byName.erase(ToUpper(name));
}

void SetStatus(std::u16string_view name, DWORD state, DWORD checkPoint, DWORD waitHint) {
  withService(name, [&](Service& s) {
    s.definition.status.dwCurrentState = state;
    s.definition.status.dwCheckPoint = checkPoint;
    s.definition.status.dwWaitHint = waitHint;
  });
}

void SetControlsAccepted(std::u16string_view name, DWORD controlsAccepted) {
  withService(name, [&](Service& s) { s.definition.status.dwControlsAccepted = controlsAccepted; });
}

SERVICE_STATUS Status(std::u16string_view name) {
  SERVICE_STATUS status{};
  withService(name, [&](Service& s) { status = s.definition.status; });
  return status;
}

DWORD Start(std::u16string_view name) {
  auto service = FindService(name);
  return service ? StartStopped(*service, {}) : ERROR_SERVICE_DOES_NOT_EXIST;
}

void SetManagerAccess(ACCESS_MASK granted) {
  auto& t = table();
  std::lock_guard g(t.lock);
  t.managerAccess = granted;
}

std::vector<DWORD> ControlLog(std::u16string_view name) {
  std::vector<DWORD> log;
  withService(name, [&](Service& s) { log = s.controls; });
  return log;
}

void ClearControlLogs() {
  auto& t = table();
  std::lock_guard g(t.lock);
  for (auto& [name, service] : t.byName) {
    std::lock_guard sg(service->lock);
    service->controls.clear();
  }
}

size_t OpenHandleCount() {
  auto& t = table();
  std::lock_guard g(t.lock);
  return t.handles.size();
}

}  // namespace emu::services

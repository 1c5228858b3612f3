// The services area's plug-in point and test face. A component registers a
// service as a state machine: the status it reports, and what it does when it
// is started or sent a control.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "win_service.h"

namespace emu::services {

struct ServiceSpec {
  std::u16string name;  // compares without regard to case
  std::u16string displayName;
  DWORD type = SERVICE_WIN32_OWN_PROCESS;
  DWORD startType = SERVICE_DEMAND_START;
  SERVICE_STATUS status{SERVICE_WIN32_OWN_PROCESS, SERVICE_STOPPED, SERVICE_ACCEPT_STOP, 0, 0, 0, 0};
  DWORD processId = 0;
  // The rights the process's user is granted on the service.
  ACCESS_MASK granted = SERVICE_ALL_ACCESS;
  // Called on StartServiceW after the state became SERVICE_START_PENDING, with
  // no lock held; the service reports its progress through SetStatus. An error
  // answer fails the start and the service is stopped again. Without it the
  // service runs at once.
  std::function<DWORD(const std::vector<std::u16string>& args)> onStart;
  // Called for each control the manager delivers (standard or user-defined),
  // with no lock held; the answer is what ControlService reports. Without it
  // stop, pause and continue take effect at once and other controls succeed.
  std::function<DWORD(DWORD control)> onControl;
  // Called, with no lock held, each time QueryServiceStatus or
  // QueryServiceStatusEx reads the status: a service whose progress follows
  // the platform clock reports it through SetStatus as of that moment, so
  // that a poller in virtual time sees it without racing a thread.
  std::function<void()> onQuery;
};

// Registering a name again replaces the service.
void RegisterService(ServiceSpec definition);
void RemoveService(std::u16string_view name);

// What the service reports (its SetServiceStatus); the type is kept.
void SetStatus(std::u16string_view name, DWORD state, DWORD checkPoint = 0, DWORD waitHint = 0);
void SetControlsAccepted(std::u16string_view name, DWORD controlsAccepted);
SERVICE_STATUS Status(std::u16string_view name);
// Starts a stopped service as its trigger would: the same path as
// StartServiceW without a handle. Answers ERROR_SUCCESS or the start's error.
DWORD Start(std::u16string_view name);

// The rights the manager grants the process (all of them by default).
void SetManagerAccess(ACCESS_MASK granted);

// The controls delivered to the service, in order.
std::vector<DWORD> ControlLog(std::u16string_view name);
void ClearControlLogs();
// Manager and service handles not yet closed.
size_t OpenHandleCount();

}  // namespace emu::services

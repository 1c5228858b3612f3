// The maker's dynamic-brightness service ("Zolt DBC Service"). It is stopped
// until one event of its trigger provider is written; it then stays
// start-pending for a while, raising its check point as it goes, and runs.
// It takes the product's user-defined control codes and remembers what they
// switched. Its progress follows the platform clock, so in virtual time a
// poller sees it move exactly as far as the clock did.
#pragma once
#include <string>
#include <vector>

#include "win_guid.h"
#include "win_service.h"

namespace notebook {

inline constexpr char16_t kDbcServiceName[] = u"Zolt DBC Service";
inline constexpr GUID kDbcTriggerProvider = {
    0x7CA88AE2, 0xF18D, 0x4A8F, {0x8B, 0x88, 0x28, 0xA1, 0x36, 0x44, 0xD8, 0x82}};

struct DbcServiceConfig {
  bool installed = true;
  // False: the trigger is not configured and the service stays stopped.
  bool startsOnTrigger = true;
  // From the trigger to running; INFINITE: it never gets there.
  DWORD startMs = 2500;
  // How often the check point rises while start-pending; 0: it never rises.
  DWORD checkPointEveryMs = 1000;
  // The rights the process's user is granted on the service.
  ACCESS_MASK granted = SERVICE_ALL_ACCESS;
};

void InstallDbcService(const DbcServiceConfig& config);

// What the service knows; all false and stopped when it is not installed.
struct DbcServiceState {
  DWORD currentState = SERVICE_STOPPED;  // as of the platform clock now
  DWORD checkPoint = 0;
  unsigned triggers = 0;  // trigger events seen, whatever the state was
  bool batteryStretch = false;
  bool suspended = false;
  bool lidBeep = false;
  bool opticalDriveOff = false;
};
DbcServiceState DbcService();

// The control codes delivered to the service, in order; the manager refuses
// them, and they are not among these, while it is not running.
std::vector<DWORD> DbcServiceControls();

}  // namespace notebook

/*
 * Plays a Windows service that starts when an event of its trigger provider is written and then
 * reaches running as the platform clock advances. No timer or thread drives the start: OnStart
 * notes the tick, and each query works out the status from the time elapsed. Control codes set
 * flags in a shared Dbc object, which the state keys and DbcService read back. g_lock guards only
 * the pointer to the current object, while the object's own lock guards its state. The registered
 * handlers hold their own references, so the object outlives its replacement for as long as one of
 * them exists.
 */
#include "notebook/dbc_service.h"

#include <memory>
#include <mutex>

#include "emu/evntprov.h"
#include "emu/machine.h"
#include "emu/services.h"
#include "notebook/optical_drives.h"
#include "notebook/state_keys.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_registry.h"

namespace notebook {
namespace {

constexpr DWORD kServiceProcessId = 2764;

struct Dbc {
  DbcServiceConfig config;
  std::mutex lock;
  // Set from the start until the service reports running.
  bool starting = false;
  ULONGLONG startTick = 0;
  unsigned triggers = 0;
  bool batteryStretch = false;
  bool suspended = false;
  bool lidBeep = false;
  bool opticalDriveOff = false;
  int watchCookie = 0;
};

std::mutex g_lock;
std::shared_ptr<Dbc> g_current;

// Returns a counted reference, so the caller can go on using the object after g_lock is released,
// even if another install replaces it.
std::shared_ptr<Dbc> Current() {
  std::lock_guard g(g_lock);
  return g_current;
}

[[maybe_unused]] const bool registered = [] {
  emu::RegisterArea({.name = "notebook-dbc-service", .rank = 50, .reset = [] {
                       std::lock_guard g(g_lock);
                       g_current.reset();
                     }});
  return true;
}();

// Reports a start under way as of the platform clock. The status is set under
// the service's own lock, so that two readers never report out of order.
void RefreshLocked(Dbc& dbc) {
  if (!dbc.starting) return;
  const ULONGLONG elapsed = GetTickCount64() - dbc.startTick;
  const DbcServiceConfig& c = dbc.config;
  // INFINITE needs its own test: elapsed has 64 bits and would pass 0xFFFFFFFF ms after about 49.7
  // days.
  if (c.startMs != INFINITE && elapsed >= c.startMs) {
    dbc.starting = false;
    emu::services::SetStatus(kDbcServiceName, SERVICE_RUNNING);
    return;
  }
  // An interval of 0 keeps the check point at 1 and avoids a division by zero; the wait hint is
  // then the whole start time.
  const ULONGLONG steps = c.checkPointEveryMs ? elapsed / c.checkPointEveryMs : 0;
  emu::services::SetStatus(kDbcServiceName, SERVICE_START_PENDING, static_cast<DWORD>(1 + steps),
                           c.checkPointEveryMs ? 2 * c.checkPointEveryMs : c.startMs);
}

void Refresh(Dbc& dbc) {
  std::lock_guard g(dbc.lock);
  RefreshLocked(dbc);
}

DWORD OnStart(Dbc& dbc) {
  std::lock_guard g(dbc.lock);
  dbc.starting = true;
  dbc.startTick = GetTickCount64();
  RefreshLocked(dbc);
  return ERROR_SUCCESS;
}

// The service keeps its battery-stretch state where the product reads it:
// "DbcBatteryStretch" in the product's machine data key, 1 while on, absent
// (read as 0) while off.
void RecordBatteryStretch(bool on) {
  HKEY key = nullptr;
  // KEY_WOW64_32KEY selects the 32-bit registry view whatever the bitness of this program. If the
  // key cannot be opened, only the flag in memory records the state.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV\\Data", 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  if (on) {
    const DWORD one = 1;
    RegSetValueExW(key, u"DbcBatteryStretch", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
  } else {
    // The result is ignored because switching off twice finds no value to delete, which is the
    // wanted state anyway.
    RegDeleteValueW(key, u"DbcBatteryStretch");
  }
  RegCloseKey(key);
}

// The codes come in pairs that share a case, the first switching on and the second off: 134 sets
// battery stretch and 150 clears it. Code 161 has no counterpart, so its flag stays set until the
// state key clears it or the service is installed again.
DWORD OnControl(Dbc& dbc, DWORD control) {
  std::lock_guard g(dbc.lock);
  switch (control) {
    case 134:
    case 150:
      dbc.batteryStretch = control == 134;
      RecordBatteryStretch(dbc.batteryStretch);
      return ERROR_SUCCESS;
    case 135:
    case 151:
      dbc.suspended = control == 135;
      return ERROR_SUCCESS;
    case 136:
    case 154:
      dbc.lidBeep = control == 136;
      return ERROR_SUCCESS;
    case 161:
      dbc.opticalDriveOff = true;
      SetOpticalDrivesPowered(false);
      return ERROR_SUCCESS;
    case SERVICE_CONTROL_STOP:
      // Without this, the next refresh would take the start as still under way and overwrite the
      // stopped status.
      dbc.starting = false;
      emu::services::SetStatus(kDbcServiceName, SERVICE_STOPPED);
      return ERROR_SUCCESS;
    case SERVICE_CONTROL_INTERROGATE:
      return ERROR_SUCCESS;
  }
  return ERROR_INVALID_SERVICE_CONTROL;
}

void OnTrigger(Dbc& dbc) {
  bool start = false;
  {
    std::lock_guard g(dbc.lock);
    ++dbc.triggers;
    start = dbc.config.startsOnTrigger;
  }
  // A service that runs already ignores its trigger.
  if (start) emu::services::Start(kDbcServiceName);
}

const char* StateName(DWORD state) {
  switch (state) {
    case SERVICE_STOPPED:
      return "stopped";
    case SERVICE_START_PENDING:
      return "start-pending";
    case SERVICE_RUNNING:
      return "running";
  }
  return "other";
}

// Setting the key writes only the flag; the registry value and the drives' power are changed by
// OnControl alone within this code.
void RegisterFlagKey(const std::shared_ptr<Dbc>& dbc, const char* key, const char* help, bool Dbc::*flag) {
  RegisterStateKey({key, help,
                    [dbc, flag] {
                      std::lock_guard g(dbc->lock);
                      return std::string((*dbc).*flag ? "1" : "0");
                    },
                    [dbc, flag](const std::string& value, std::string& error) {
                      if (value != "0" && value != "1") {
                        error = "expected 0 or 1";
                        return false;
                      }
                      std::lock_guard g(dbc->lock);
                      (*dbc).*flag = value == "1";
                      return true;
                    }});
}

void RegisterKeys(const std::shared_ptr<Dbc>& dbc) {
  RegisterStateKey({"dbc.state", "the DBC service: stopped, start-pending or running",
                    [dbc] {
                      Refresh(*dbc);
                      return std::string(StateName(emu::services::Status(kDbcServiceName).dwCurrentState));
                    },
                    [dbc](const std::string& value, std::string& error) {
                      if (value != "stopped" && value != "running") {
                        error = "expected stopped or running";
                        return false;
                      }
                      std::lock_guard g(dbc->lock);
                      // Ends a start under way, so that a later refresh does not replace the
                      // status set here. Setting "running" thus skips start-pending.
                      dbc->starting = false;
                      emu::services::SetStatus(kDbcServiceName, value == "running" ? SERVICE_RUNNING : SERVICE_STOPPED);
                      return true;
                    }});
  RegisterFlagKey(dbc, "dbc.battery_stretch", "battery stretch as the DBC service was told: 0 or 1",
                  &Dbc::batteryStretch);
  RegisterFlagKey(dbc, "dbc.suspend", "suspend as the DBC service was told: 0 or 1", &Dbc::suspended);
  RegisterFlagKey(dbc, "dbc.lid_beep", "the lid-close beep as the DBC service was told: 0 or 1", &Dbc::lidBeep);
  RegisterFlagKey(dbc, "dbc.optical_drive_off", "the DBC service switched the optical drive off: 0 or 1",
                  &Dbc::opticalDriveOff);
}

}  // namespace

void InstallDbcService(const DbcServiceConfig& config) {
  std::shared_ptr<Dbc> previous;
  {
    std::lock_guard g(g_lock);
    // Taken out under g_lock but dismantled after its release, so g_lock is not held during calls
    // into the event and service layers.
    previous = std::move(g_current);
  }
  if (previous) {
    // The watch ends before the service is removed, so that a trigger does not try to start a
    // service that is gone.
    emu::evntprov::Unwatch(previous->watchCookie);
    emu::services::RemoveService(kDbcServiceName);
  }
  if (!config.installed) return;

  auto dbc = std::make_shared<Dbc>();
  dbc->config = config;
  emu::services::ServiceSpec definition;
  definition.name = kDbcServiceName;
  definition.displayName = kDbcServiceName;
  definition.processId = kServiceProcessId;
  definition.granted = config.granted;
  definition.onStart = [dbc](const std::vector<std::u16string>&) { return OnStart(*dbc); };
  definition.onControl = [dbc](DWORD control) { return OnControl(*dbc, control); };
  definition.onQuery = [dbc] { Refresh(*dbc); };
  emu::services::RegisterService(std::move(definition));
  // Watching begins once the service is registered, so the first trigger already finds something
  // to start.
  dbc->watchCookie = emu::evntprov::Watch(kDbcTriggerProvider, [dbc](const emu::evntprov::WrittenEvent&) {
    OnTrigger(*dbc);
  });
  RegisterKeys(dbc);
  std::lock_guard g(g_lock);
  g_current = std::move(dbc);
}

// One hold of the lock covers both the refresh and the copying, so the flags, the trigger count
// and the status belong to the same moment.
DbcServiceState DbcService() {
  DbcServiceState state;
  auto dbc = Current();
  if (!dbc) return state;
  std::lock_guard g(dbc->lock);
  RefreshLocked(*dbc);
  const SERVICE_STATUS status = emu::services::Status(kDbcServiceName);
  state.currentState = status.dwCurrentState;
  state.checkPoint = status.dwCheckPoint;
  state.triggers = dbc->triggers;
  state.batteryStretch = dbc->batteryStretch;
  state.suspended = dbc->suspended;
  state.lidBeep = dbc->lidBeep;
  state.opticalDriveOff = dbc->opticalDriveOff;
  return state;
}

std::vector<DWORD> DbcServiceControls() {
  if (!Current()) return {};
  return emu::services::ControlLog(kDbcServiceName);
}

}  // namespace notebook

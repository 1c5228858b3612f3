#include "shock_sensor.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "emu/loader.h"
#include "emu/machine.h"
#include "key_value_text.h"
#include "library_component.h"
#include "profile.h"
#include "state_keys.h"
#include "windows.h"

namespace notebook {
namespace {

struct Sensor {
  std::mutex lock;
  ShockSensorState state;
  int statusCalls = 0;
};

Sensor& TheSensor() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static Sensor& sensor = *new Sensor;
  return sensor;
}

BOOL GetShockStatus(DWORD* status) {
  Sensor& s = TheSensor();
  std::lock_guard<std::mutex> guard(s.lock);
  ++s.statusCalls;
  if (status == nullptr) return FALSE;
  *status = s.state.status;
  return s.state.statusCallSucceeds ? TRUE : FALSE;
}

BOOL Control(DWORD command) {
  Sensor& s = TheSensor();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.state.status == kShockNoSensor) return FALSE;
  if (command == kShockControlEnable) {
    s.state.status = kShockWatching;
  } else if (command == kShockControlDisable) {
    s.state.status = kShockDisabled;
  } else {
    return FALSE;
  }
  return TRUE;
}

// The library's other services are not used on this machine; each answers failure.
BOOL NotProvided() { return FALSE; }

StateKey StatusKey() {
  StateKey k;
  k.key = "sensor.status";
  k.help = "shock-protection status word: below 8 or above 10 active, 8 disabled, 9 no sensor, 10 snoozed";
  k.get = [] {
    Sensor& s = TheSensor();
    std::lock_guard<std::mutex> guard(s.lock);
    return std::to_string(s.state.status);
  };
  k.set = [](const std::string& text, std::string& error) {
    const auto parsed = ParseUnsigned(text, 0xFFFFFFFFu);
    if (!parsed) {
      error = "sensor.status takes a 32-bit number, not '" + text + "'";
      return false;
    }
    const auto value = static_cast<DWORD>(*parsed);
    Sensor& s = TheSensor();
    std::lock_guard<std::mutex> guard(s.lock);
    s.state.status = value;
    return true;
  };
  return k;
}

StateKey StatusCallKey() {
  StateKey k;
  k.key = "sensor.status_call";
  k.help = "whether the status call succeeds, 0 or 1";
  k.get = [] {
    Sensor& s = TheSensor();
    std::lock_guard<std::mutex> guard(s.lock);
    return std::string(s.state.statusCallSucceeds ? "1" : "0");
  };
  k.set = [](const std::string& text, std::string& error) {
    if (text != "0" && text != "1") {
      error = "sensor.status_call takes 0 or 1, not '" + text + "'";
      return false;
    }
    Sensor& s = TheSensor();
    std::lock_guard<std::mutex> guard(s.lock);
    s.state.statusCallSucceeds = text == "1";
    return true;
  };
  return k;
}

void ResetSensor() {
  Sensor& s = TheSensor();
  std::lock_guard<std::mutex> guard(s.lock);
  s.state = ShockSensorState();
  s.statusCalls = 0;
}

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook-shock-sensor", 50, ResetSensor, nullptr, nullptr});
  return true;
}();

}  // namespace

const std::vector<std::string>& ShockSensorExports() {
  static const std::vector<std::string> names = {
      "JolvaneGetShockStatus",       "JolvaneControl",
      "JolvaneGetAccelerometerData", "JolvaneSetAutoDisable",
      "JolvaneGetAutoDisable",       "JolvaneGetVersion",
      "JolvaneInformZTevent",        "JolvaneTaskComplete",
      "JolvaneManualSensitivitySetting", "JolvaneInvokeSnooze",
      "JolvaneSnoozeSetting",        "JolvaneEnableDisableSnooze",
      "JolvaneCallBRELIXBIOS",       "JolvaneGetPenDelayTime",
      "JolvaneSetPenDelayTime",      "JolvaneGetPenFeature",
      "JolvaneSetPenFeature",        "JolvaneGetPenAbility",
  };
  return names;
}

std::u16string ShockSensorPath() { return SystemLibraryPath(kShockSensorFile); }

void InstallShockSensor(const ShockSensorConfig& config, Files files) {
  if (!config.installed) return;
  {
    Sensor& s = TheSensor();
    std::lock_guard<std::mutex> guard(s.lock);
    s.state = config.initial;
    s.statusCalls = 0;
  }
  std::map<std::string, void*> all;
  for (const auto& name : ShockSensorExports()) all[name] = reinterpret_cast<void*>(&NotProvided);
  all["JolvaneGetShockStatus"] = reinterpret_cast<void*>(&GetShockStatus);
  all["JolvaneControl"] = reinterpret_cast<void*>(&Control);
  emu::loader::Component component;
  component.match = ShockSensorPath();
  component.exports = ExportsWithout(std::move(all), config.missingExports);
  if (files == Files::Put && !PutFile(component.match, "shock sensor library\n")) {
    throw std::runtime_error("notebook: cannot write " + ToUtf8(component.match));
  }
  emu::loader::RegisterComponent(std::move(component));
  RegisterStateKey(StatusKey());
  RegisterStateKey(StatusCallKey());
}

ShockSensorState GetShockSensorState() {
  Sensor& s = TheSensor();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.state;
}

void SetShockSensorState(const ShockSensorState& state) {
  Sensor& s = TheSensor();
  std::lock_guard<std::mutex> guard(s.lock);
  s.state = state;
}

int ShockStatusCalls() {
  Sensor& s = TheSensor();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.statusCalls;
}

}  // namespace notebook

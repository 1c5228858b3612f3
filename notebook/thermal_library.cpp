/*
 * Emulates a library with start, enable and disable exports over one mutex-guarded record of
 * configuration, state and call log. Installing loads the record, registers the exports with the
 * loader and publishes both state flags as state keys, so programs, tests and the key interface
 * all act on the same flags. Enabling the feature through the export needs a successful start
 * first.
 */
#include "thermal_library.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "drive_files.h"
#include "library_component.h"
#include "profile.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "state_keys.h"
#include "windows.h"

namespace notebook {
namespace {

struct Thermal {
  std::mutex lock;
  ThermalLibraryConfig config;
  ThermalState state;
  std::vector<std::string> calls;
};

Thermal& TheThermal() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static Thermal& thermal = *new Thermal;
  return thermal;
}

DWORD Start() {
  Thermal& t = TheThermal();
  std::lock_guard<std::mutex> guard(t.lock);
  t.calls.emplace_back("KVR_Start");
  // A failing result leaves the flag as it was, so a library already started, for instance through
  // config.initial, stays started.
  if (t.config.startResult == 0) t.state.started = true;
  return t.config.startResult;
}

DWORD EnableFeature() {
  Thermal& t = TheThermal();
  std::lock_guard<std::mutex> guard(t.lock);
  t.calls.emplace_back("KVR_EnableFeature");
  // The refused call is already in the log, but featureEnabled keeps its value.
  if (!t.state.started) return kThermalNotStarted;
  t.state.featureEnabled = true;
  return 0;
}

DWORD DisableFeature() {
  Thermal& t = TheThermal();
  std::lock_guard<std::mutex> guard(t.lock);
  t.calls.emplace_back("KVR_DisableFeature");
  // Needs no earlier start: it clears the flag and answers 0 in either case.
  t.state.featureEnabled = false;
  return 0;
}

// The pointer to member lets one function build the key for either flag. The key writes the flag
// directly, without the exports' start check or call log, so the feature can be set to 1 while
// started is 0.
StateKey SwitchKey(std::string name, std::string help, bool ThermalState::*field) {
  StateKey k;
  k.key = std::move(name);
  k.help = std::move(help);
  k.get = [field] {
    Thermal& t = TheThermal();
    std::lock_guard<std::mutex> guard(t.lock);
    return std::string(t.state.*field ? "1" : "0");
  };
  // The name is copied from k.key because the parameter was moved from above.
  k.set = [field, name = k.key](const std::string& text, std::string& error) {
    if (text != "0" && text != "1") {
      error = name + " takes 0 or 1, not '" + text + "'";
      return false;
    }
    Thermal& t = TheThermal();
    std::lock_guard<std::mutex> guard(t.lock);
    t.state.*field = text == "1";
    return true;
  };
  return k;
}

void ResetThermal() {
  Thermal& t = TheThermal();
  std::lock_guard<std::mutex> guard(t.lock);
  t.config = ThermalLibraryConfig();
  t.state = ThermalState();
  t.calls.clear();
}

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook-thermal", 50, ResetThermal, nullptr, nullptr});
  return true;
}();

}  // namespace

std::u16string ThermalLibraryPath(const std::u16string& installDir) {
  return installDir + u"\\" + kThermalLibraryFile;
}

void InstallThermalLibrary(const ThermalLibraryConfig& config, const std::u16string& installDir, Files files) {
  if (!config.installed) return;
  {
    Thermal& t = TheThermal();
    std::lock_guard<std::mutex> guard(t.lock);
    t.config = config;
    // Each install starts again from the configured state, dropping flags left by an earlier one.
    t.state = config.initial;
    t.calls.clear();
  }
  std::map<std::string, void*> all = {
      {"KVR_Start", reinterpret_cast<void*>(&Start)},
      {"KVR_EnableFeature", reinterpret_cast<void*>(&EnableFeature)},
      {"KVR_DisableFeature", reinterpret_cast<void*>(&DisableFeature)},
  };
  emu::loader::Component component;
  component.match = ThermalLibraryPath(installDir);
  // Exports named in missingExports are left out of the component, so a program looking them up
  // can meet an incomplete library.
  component.exports = ExportsWithout(std::move(all), config.missingExports);
  if (files == Files::Put && !PutFile(component.match, "thermal library\n")) {
    throw std::runtime_error("notebook: cannot write " + ToUtf8(component.match));
  }
  emu::loader::RegisterComponent(std::move(component));
  // Registered last: if writing the file throws, neither the component nor the keys are added.
  // Installing again replaces both keys by name.
  RegisterStateKey(SwitchKey("thermal.started", "thermal library started, 0 or 1", &ThermalState::started));
  RegisterStateKey(
      SwitchKey("thermal.feature", "advanced thermal feature on, 0 or 1", &ThermalState::featureEnabled));
}

ThermalState GetThermalState() {
  Thermal& t = TheThermal();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.state;
}

void SetThermalState(const ThermalState& state) {
  Thermal& t = TheThermal();
  std::lock_guard<std::mutex> guard(t.lock);
  // Replaces both flags at once and adds nothing to the call log.
  t.state = state;
}

std::vector<std::string> ThermalCalls() {
  Thermal& t = TheThermal();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.calls;
}

}  // namespace notebook

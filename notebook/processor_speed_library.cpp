/*
 * Gives emulated programs a library with two exported functions and records what they do with it.
 * Installing fills the shared state, writes the file and preferences if asked, and registers the
 * exports last. An update call then reads the preferences from the registry and, when configured
 * to succeed, makes them the applied value. One lock guards the config, the applied value and the
 * call count, and a reset puts all three back to their defaults.
 */
#include "processor_speed_library.h"

#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

#include "drive_files.h"
#include "library_component.h"
#include "profile.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "emu/registry.h"
#include "windows.h"

namespace notebook {
namespace {

struct ProcessorSpeed {
  std::mutex lock;
  ProcessorSpeedConfig config;
  DWORD applied = 0;
  unsigned updates = 0;
};

ProcessorSpeed& TheLibrary() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static ProcessorSpeed& library = *new ProcessorSpeed;
  return library;
}

DWORD QuerySMIVersion(DWORD* version) {
  ProcessorSpeed& p = TheLibrary();
  std::lock_guard<std::mutex> guard(p.lock);
  // The version is written just on success, and a null pointer is accepted.
  if (p.config.queryResult == 0 && version != nullptr) *version = p.config.smiVersion;
  return p.config.queryResult;
}

// The library reads the preferences as the system left them, through the registry.
DWORD ReadSystemPrefs() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\INTEL\\PRPC", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  BYTE data[4] = {};
  DWORD size = sizeof(data);
  const LONG read = RegQueryValueExW(key, u"SystemPrefs", nullptr, nullptr, data, &size);
  RegCloseKey(key);
  DWORD value = 0;
  // A missing key, a missing value or one longer than four bytes all read as 0.
  if (read == ERROR_SUCCESS) std::memcpy(&value, data, sizeof(value));
  return value;
}

DWORD UpdateSettings() {
  // Read before the lock is taken, so no registry call is made while holding it.
  const DWORD prefs = ReadSystemPrefs();
  ProcessorSpeed& p = TheLibrary();
  std::lock_guard<std::mutex> guard(p.lock);
  // Failed calls count too. With 0x21 applied and 0x12 in the registry, an updateResult of 5
  // raises the count but leaves 0x21 applied; a result of 0 makes it 0x12.
  ++p.updates;
  if (p.config.updateResult == 0) p.applied = prefs;
  return p.config.updateResult;
}

void ResetProcessorSpeed() {
  ProcessorSpeed& p = TheLibrary();
  std::lock_guard<std::mutex> guard(p.lock);
  // Reset field by field, because the mutex makes the struct impossible to assign as a whole.
  p.config = ProcessorSpeedConfig();
  p.applied = 0;
  p.updates = 0;
}

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook-processor-speed", 50, ResetProcessorSpeed, nullptr, nullptr});
  return true;
}();

}  // namespace

std::u16string ProcessorSpeedLibraryPath() { return SystemLibraryPath(kProcessorSpeedLibraryFile); }

void InstallProcessorSpeedLibrary(const ProcessorSpeedConfig& config, Files files) {
  if (!config.installed) return;
  {
    ProcessorSpeed& p = TheLibrary();
    std::lock_guard<std::mutex> guard(p.lock);
    p.config = config;
    // Starts out as if the configured preferences had been applied, so AppliedSystemPrefs has an
    // answer before the first update.
    p.applied = config.systemPrefs;
    p.updates = 0;
  }
  std::map<std::string, void*> all = {
      {"PRPC_QuerySMIVersion", reinterpret_cast<void*>(&QuerySMIVersion)},
      {"PRPC_UpdateSettings", reinterpret_cast<void*>(&UpdateSettings)},
  };
  emu::loader::Component component;
  component.match = ProcessorSpeedLibraryPath();
  component.exports = ExportsWithout(std::move(all), config.missingExports);
  if (files == Files::Put) {
    if (!PutFile(component.match, "processor speed library\n") ||
        !emu::registry::SetDword(kProcessorSpeedKey, u"Flags", config.flags) ||
        !emu::registry::SetDword(kProcessorSpeedKey, u"SystemPrefs", config.systemPrefs)) {
      throw std::runtime_error("notebook: cannot install " + ToUtf8(component.match));
    }
  }
  // Comes last: the move gives away the path used above, and a failed write throws before the
  // component is registered.
  emu::loader::RegisterComponent(std::move(component));
}

DWORD AppliedSystemPrefs() {
  ProcessorSpeed& p = TheLibrary();
  std::lock_guard<std::mutex> guard(p.lock);
  return p.applied;
}

unsigned ProcessorSpeedUpdateCount() {
  ProcessorSpeed& p = TheLibrary();
  std::lock_guard<std::mutex> guard(p.lock);
  return p.updates;
}

}  // namespace notebook

/*
 * Serves a fake GPU-query export from one shared, mutex-guarded record of configuration and calls.
 * Installing fills the record and hands the loader a component whose export reads it; the machine
 * reset puts the default configuration back and clears the log.
 */
#include "switchable_graphics_library.h"

#include <mutex>
#include <stdexcept>

#include "drive_files.h"
#include "library_component.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "windows.h"

namespace notebook {
namespace {

struct Library {
  std::mutex lock;
  SwitchableGraphicsConfig config;
  std::vector<int> calls;
};

Library& TheLibrary() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static Library& library = *new Library;
  return library;
}

int GetActiveGpu(int adapter, DWORD* gpu) {
  Library& l = TheLibrary();
  std::lock_guard<std::mutex> guard(l.lock);
  // Logged before the checks, so refused calls are listed too.
  l.calls.push_back(adapter);
  // With the default list {1}, adapter 0 gets 1 and adapter 1 is refused; on refusal *gpu is left
  // unwritten.
  if (gpu == nullptr || adapter < 0 || static_cast<size_t>(adapter) >= l.config.adapters.size()) {
    return kNoSuchAdapter;
  }
  *gpu = l.config.adapters[static_cast<size_t>(adapter)];
  return 0;
}

void Reset() {
  Library& l = TheLibrary();
  std::lock_guard<std::mutex> guard(l.lock);
  l.config = SwitchableGraphicsConfig();
  l.calls.clear();
}

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook-switchable-graphics", 50, Reset, nullptr, nullptr});
  return true;
}();

}  // namespace

void InstallSwitchableGraphicsLibrary(const SwitchableGraphicsConfig& config, Files files) {
  if (!config.installed) return;
  {
    // The record is filled before the component is registered, so the export's first call already
    // sees this configuration. The scope drops the lock before the file is written.
    Library& l = TheLibrary();
    std::lock_guard<std::mutex> guard(l.lock);
    l.config = config;
    l.calls.clear();
  }
  emu::loader::Component component;
  component.match = SystemLibraryPath(kSwitchableGraphicsLibraryFile);
  if (config.activeGpuExport) component.exports[kActiveGpuExport] = reinterpret_cast<void*>(&GetActiveGpu);
  if (files == Files::Put && !PutFile(component.match, "switchable graphics\n")) {
    throw std::runtime_error("notebook: cannot write " + ToUtf8(component.match));
  }
  emu::loader::RegisterComponent(std::move(component));
}

std::vector<int> ActiveGpuCalls() {
  Library& l = TheLibrary();
  std::lock_guard<std::mutex> guard(l.lock);
  return l.calls;
}

}  // namespace notebook

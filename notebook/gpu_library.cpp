/*
 * Provides a GPU interface library whose one export turns an identifier into a function pointer
 * that the caller then calls. The entry points share a single Gpu record under its lock. They log
 * their identifier first and, apart from Initialize, refuse to work until a session is open.
 * InstallGpuLibrary fills that record before it registers the library with the loader, and the
 * registered area puts the record back to its defaults.
 */
#include "gpu_library.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "drive_files.h"
#include "library_component.h"
#include "profile.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "windows.h"

namespace notebook {
namespace {

struct Gpu {
  std::mutex lock;
  GpuLibraryConfig config;
  GpuState state;
  // Appended to before the session and argument checks, so refused calls are listed too.
  std::vector<DWORD> calls;
};

Gpu& TheGpu() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static Gpu& gpu = *new Gpu;
  return gpu;
}

int Initialize() {
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  g.calls.push_back(kGpuInitializeId);
  // A nonzero configured result opens no session, so the other entry points go on answering
  // kGpuNotInitialized.
  if (g.config.initializeResult == 0) ++g.state.sessions;
  return g.config.initializeResult;
}

int Unload() {
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  g.calls.push_back(kGpuUnloadId);
  // Keeps the unsigned count from wrapping below zero: after two initializations two unloads
  // succeed and a third is refused.
  if (g.state.sessions == 0) return kGpuNotInitialized;
  --g.state.sessions;
  return 0;
}

int SetAirplaneMode(BYTE* record) {
  DWORD version = 0;
  DWORD on = 0;
  // A null record leaves version at 0, which fails the version comparison below, so it is answered
  // as a bad record, though only after the call is logged and the session checked.
  if (record != nullptr) {
    std::memcpy(&version, record, sizeof(version));
    std::memcpy(&on, record + 4, sizeof(on));
  }
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  g.calls.push_back(kGpuAirplaneModeId);
  if (g.state.sessions == 0) return kGpuNotInitialized;
  if (version != kGpuAirplaneRecordVersion || on > 1) return kGpuBadRecord;
  g.state.airplaneMode = on == 1;
  return 0;
}

int DiscreteInUse(DWORD* first, DWORD* inUse) {
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  g.calls.push_back(kGpuDiscreteInUseId);
  if (g.state.sessions == 0) return kGpuNotInitialized;
  // Tested after the session, so null pointers without a session give kGpuNotInitialized, not
  // kGpuBadRecord.
  if (first == nullptr || inUse == nullptr) return kGpuBadRecord;
  *first = 1;
  *inUse = g.config.discreteGpuInUse ? 1 : 0;
  return 0;
}

int HybridState(DWORD* state) {
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  g.calls.push_back(kGpuHybridStateId);
  if (g.state.sessions == 0) return kGpuNotInitialized;
  if (state == nullptr) return kGpuBadRecord;
  // Without the feature discreteGpuInUse is ignored here, while DiscreteInUse still reports it.
  if (!g.config.switchableGraphics) {
    *state = kGpuHybridAbsent;
  } else {
    *state = g.config.discreteGpuInUse ? kGpuHybridDiscreteActive : kGpuHybridIntegratedActive;
  }
  return 0;
}

void* QueryEntryPoint(DWORD id) {
  void* entry = nullptr;
  switch (id) {
    case kGpuInitializeId: entry = reinterpret_cast<void*>(&Initialize); break;
    case kGpuUnloadId: entry = reinterpret_cast<void*>(&Unload); break;
    case kGpuAirplaneModeId: entry = reinterpret_cast<void*>(&SetAirplaneMode); break;
    case kGpuDiscreteInUseId: entry = reinterpret_cast<void*>(&DiscreteInUse); break;
    case kGpuHybridStateId: entry = reinterpret_cast<void*>(&HybridState); break;
    default: return nullptr;
  }
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  const auto& missing = g.config.missingEntryPoints;
  // An identifier listed as missing gets the same null as an unknown one. Lookups are not logged;
  // only calls of the entry points are.
  return std::find(missing.begin(), missing.end(), id) == missing.end() ? entry : nullptr;
}

// Freeing the library ends every initialization it still had.
BOOL Main(HMODULE, DWORD reason) {
  if (reason == DLL_PROCESS_DETACH) {
    Gpu& g = TheGpu();
    std::lock_guard<std::mutex> guard(g.lock);
    // The airplane mode and the call log are kept, so they can still be read after the library is
    // freed.
    g.state.sessions = 0;
  }
  return TRUE;
}

void ResetGpu() {
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  g.config = GpuLibraryConfig();
  g.state = GpuState();
  g.calls.clear();
}

[[maybe_unused]] const bool g_registered = [] {
  emu::RegisterArea(emu::Area{"notebook-gpu", 50, ResetGpu, nullptr, nullptr});
  return true;
}();

}  // namespace

std::u16string GpuLibraryPath() { return SystemLibraryPath(kGpuLibraryFile); }

void InstallGpuLibrary(const GpuLibraryConfig& config, Files files) {
  if (!config.installed) return;
  {
    // This scope releases the lock before the file is written and the component registered.
    Gpu& g = TheGpu();
    std::lock_guard<std::mutex> guard(g.lock);
    g.config = config;
    g.state = GpuState();
    g.calls.clear();
  }
  emu::loader::Component component;
  component.match = GpuLibraryPath();
  if (config.queryExport) component.exports[kGpuQueryExport] = reinterpret_cast<void*>(&QueryEntryPoint);
  component.dllMain = &Main;
  // A failed write throws before registration, but the shared record has already been replaced by
  // then.
  if (files == Files::Put && !PutFile(component.match, "gpu interface\n")) {
    throw std::runtime_error("notebook: cannot write " + ToUtf8(component.match));
  }
  emu::loader::RegisterComponent(std::move(component));
}

GpuState GetGpuState() {
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  return g.state;
}

std::vector<DWORD> GpuCalls() {
  Gpu& g = TheGpu();
  std::lock_guard<std::mutex> guard(g.lock);
  return g.calls;
}

}  // namespace notebook

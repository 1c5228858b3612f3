// The other GPU maker's switchable-graphics library "atipdlxx.dll" in the
// system directory: ATIDL_PowerXpress_GetActiveGPU (int adapter, DWORD* gpu)
// answers 0 and the adapter's active GPU for an adapter it has.
#pragma once
#include <vector>

#include "drive_files.h"
#include "win_types.h"

namespace notebook {

inline constexpr char16_t kSwitchableGraphicsLibraryFile[] = u"atipdlxx.dll";
inline constexpr char kActiveGpuExport[] = "ATIDL_PowerXpress_GetActiveGPU";
// What the export answers for an adapter it does not have.
inline constexpr int kNoSuchAdapter = -1;

struct SwitchableGraphicsConfig {
  // The default notebook switches its GPUs through the other maker's driver.
  bool installed = false;
  bool activeGpuExport = true;
  // The active GPU of each adapter, adapter 0 first.
  std::vector<DWORD> adapters = {1};
};

// Registers the library (with its file, unless files is Keep); nothing when
// the config says it is not installed.
void InstallSwitchableGraphicsLibrary(const SwitchableGraphicsConfig& config, Files files);

// The adapters asked since the install, in order.
std::vector<int> ActiveGpuCalls();

}  // namespace notebook

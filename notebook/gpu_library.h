// The GPU vendor's interface library "nvapi64.dll" in the system directory.
// It has one export, which answers an entry point for a 32-bit interface
// identifier (null for one it does not know); entry points answer 0 on success.
#pragma once
#include <string>
#include <vector>

#include "drive_files.h"
#include "win_types.h"

namespace notebook {


inline constexpr char16_t kGpuLibraryFile[] = u"nvapi64.dll";
inline constexpr char kGpuQueryExport[] = "NvAPI_QueryEntryPoint";

// Entry points: int () initialize and unload; int (BYTE record[8]) airplane
// mode, the record a DWORD version (kGpuAirplaneRecordVersion) and a DWORD 1 on / 0 off.
inline constexpr DWORD kGpuInitializeId = 0x0150E828;
inline constexpr DWORD kGpuUnloadId = 0xD22BDD7E;
inline constexpr DWORD kGpuAirplaneModeId = 0xF4C863AC;
inline constexpr DWORD kGpuAirplaneRecordVersion = 0x10008;
// int (DWORD* first, DWORD* inUse): inUse 1 while the discrete GPU drives the display.
inline constexpr DWORD kGpuDiscreteInUseId = 0x1EFC3957;
// int (DWORD* state): the switchable-graphics state, 1 while the discrete GPU
// is active, 2 while the integrated one is, 3 on a machine without the feature.
inline constexpr DWORD kGpuHybridStateId = 0xE23B68C1;
inline constexpr DWORD kGpuHybridDiscreteActive = 1;
inline constexpr DWORD kGpuHybridIntegratedActive = 2;
inline constexpr DWORD kGpuHybridAbsent = 3;

// Failures of the entry points.
inline constexpr int kGpuNotInitialized = -2;
inline constexpr int kGpuBadRecord = -3;

struct GpuState {
  // Initializations not yet unloaded.
  unsigned sessions = 0;
  // As the last airplane-mode call told the driver.
  bool airplaneMode = false;
};

struct GpuLibraryConfig {
  bool installed = true;
  // False: a copy without its query export.
  bool queryExport = true;
  // The initialization's answer: 0 initializes.
  int initializeResult = 0;
  std::vector<DWORD> missingEntryPoints;
  // What the discrete-GPU entry point reports.
  bool discreteGpuInUse = false;
  // False: the hybrid state entry point reports the feature absent.
  bool switchableGraphics = true;
};

// Registers the library (with its file, unless files is Keep); nothing when
// the config says it is not installed.
void InstallGpuLibrary(const GpuLibraryConfig& config, Files files);

std::u16string GpuLibraryPath();

GpuState GetGpuState();
// The entry points called since the install, in order.
std::vector<DWORD> GpuCalls();

}  // namespace notebook

// The maker's thermal library "KVR64.DLL" in the install directory: started
// once, then its advanced thermal feature is switched on and off.
#pragma once
#include <string>
#include <vector>

#include "drive_files.h"
#include "win_types.h"

namespace notebook {


inline constexpr char16_t kThermalLibraryFile[] = u"KVR64.DLL";

// KVR_EnableFeature's answer before a successful KVR_Start.
inline constexpr DWORD kThermalNotStarted = 1;

// What changes while the notebook runs (the state keys "thermal.*").
struct ThermalState {
  bool started = false;
  bool featureEnabled = false;
};

struct ThermalLibraryConfig {
  bool installed = true;
  // KVR_Start's answer: 0 starts the library, anything else is its failure.
  DWORD startResult = 0;
  // Exports an older or damaged copy lacks ("KVR_Start", ...).
  std::vector<std::string> missingExports;
  ThermalState initial;
};

// Registers the library (with its file, unless files is Keep) and the state
// keys; nothing when the config says it is not installed.
void InstallThermalLibrary(const ThermalLibraryConfig& config, const std::u16string& installDir, Files files);

std::u16string ThermalLibraryPath(const std::u16string& installDir);

ThermalState GetThermalState();
void SetThermalState(const ThermalState& state);
// The exports called since the install, in order.
std::vector<std::string> ThermalCalls();

}  // namespace notebook

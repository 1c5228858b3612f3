// The maker's shock-sensor library "Trelm64.dll" in the system directory: it
// parks the disk heads when the notebook is dropped or shaken. It answers the
// state of the protection and can switch it on and off.
#pragma once
#include <string>
#include <vector>

#include "drive_files.h"
#include "win_types.h"

namespace notebook {

inline constexpr char16_t kShockSensorFile[] = u"Trelm64.dll";

// Status words of JolvaneGetShockStatus. Below 8 and above 10 the protection
// is active (watching, or heads parked); 8 to 10 it is not.
inline constexpr DWORD kShockWatching = 0;
inline constexpr DWORD kShockHeadsParked = 1;
inline constexpr DWORD kShockDisabled = 8;
inline constexpr DWORD kShockNoSensor = 9;
inline constexpr DWORD kShockSnoozed = 10;

// JolvaneControl's commands.
inline constexpr DWORD kShockControlDisable = 0;
inline constexpr DWORD kShockControlEnable = 1;

// What changes while the notebook runs (the state keys "sensor.*").
struct ShockSensorState {
  DWORD status = kShockWatching;
  // False: JolvaneGetShockStatus fails (answers 0) after writing the status.
  bool statusCallSucceeds = true;
};

struct ShockSensorConfig {
  bool installed = true;
  // Exports an older or damaged copy lacks ("JolvaneTaskComplete", ...).
  std::vector<std::string> missingExports;
  ShockSensorState initial;
};

// The eighteen exports of the library, in the order the system looks them up.
const std::vector<std::string>& ShockSensorExports();

// Registers the library (with its file, unless files is Keep) and the state
// keys; nothing when the config says it is not installed.
void InstallShockSensor(const ShockSensorConfig& config, Files files);

std::u16string ShockSensorPath();

ShockSensorState GetShockSensorState();
void SetShockSensorState(const ShockSensorState& state);
// JolvaneGetShockStatus and JolvaneControl calls since the install.
int ShockStatusCalls();

}  // namespace notebook

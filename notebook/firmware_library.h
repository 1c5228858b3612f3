// The maker's firmware-interface library "ZOXIF64V.Dll" in the install
// directory: its SM_ exports read and set what the notebook's firmware
// controls. Records are byte buffers the caller owns, fields little-endian at
// the offsets the system's wrapper reads; each export answers a 16-bit status,
// 0 meaning success, except SM_GetLastConditionData (nonzero on success) and
// SM_IsUEFI / SM_GetBiosBuildID (the answer itself).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "drive_files.h"
#include "win_types.h"

namespace notebook {

inline constexpr char16_t kFirmwareLibraryFile[] = u"ZOXIF64V.Dll";

// Statuses of the library's own failures.
inline constexpr WORD kFirmwareNotSupported = 1;  // the notebook lacks the feature
inline constexpr WORD kFirmwareBadValue = 2;      // a field of the record is out of range

// What changes while the notebook runs (the state keys "firmware.*").
struct FirmwareState {
  WORD brightness = 5;  // 0 to the highest level
  WORD fanMode = 0;     // 0, 1 or 2
  WORD cpuPerfMode = 1; // 0 to 3
  bool cpuPerfEnabled = true;
  bool sound = true;
  bool lidBeep = true;  // the lid-close beep
  BYTE keyboardLight = 0;  // 0 off, 1 on
  BYTE keyboardBacklight = 2;  // 0 to the highest level
  bool airplane = false;
  bool docking = false;
  bool cpuPowerSaving = true;
  bool pciBusPowerSaving = true;
};

// One text of SM_GetLastConditionData: a 10-character date, a separator and a
// decimal number. A text of 80 characters or more fills the caller's buffer
// without a terminator, as a faulty firmware would.
struct ConditionText {
  DWORD index = 0;
  DWORD selector = 0;
  std::string text;
};

// What the notebook's firmware offers; the defaults are the default notebook's.
struct FirmwareConfig {
  bool installed = true;
  // Exports this copy of the library lacks, as an older or damaged one would.
  std::vector<std::string> missingExports;
  bool brightnessControl = true;
  WORD highestBrightness = 7;
  bool lidBeepCapable = true;
  bool fanControl = true;
  std::array<bool, 3> fanCapabilities = {true, true, true};
  bool cpuPerfControl = true;
  bool keyboardLightControl = true;
  bool keyboardBacklightControl = true;
  BYTE highestKeyboardBacklight = 3;
  bool airplaneSwitchable = true;
  bool uefi = true;
  WORD biosBuildId = 0x0112;
  std::vector<ConditionText> conditions = {{0, 0, "2026/10/02 37"}, {1, 0, "2026/11/20 12"}};
  FirmwareState initial;
};

// Registers the library (with its file, unless files is Keep) and the state
// keys; nothing when the config says it is not installed.
void InstallFirmwareLibrary(const FirmwareConfig& config, const std::u16string& installDir, Files files);

// The full path of the library in the install directory.
std::u16string FirmwareLibraryPath(const std::u16string& installDir);

FirmwareState GetFirmwareState();
void SetFirmwareState(const FirmwareState& state);

// Test face: the next count calls of the export answer status (it is not run);
// and how many calls each export has had since the install.
void FailFirmwareCalls(const std::string& exportName, unsigned count, DWORD status = kFirmwareNotSupported);
unsigned FirmwareCallCount(const std::string& exportName);

// For the library's exports kept in files of their own: counts the call,
// answers a failure a test put in its way, else runs body; all under the
// library's lock.
DWORD RunFirmwareExport(const char* exportName, const std::function<DWORD()>& body);

}  // namespace notebook

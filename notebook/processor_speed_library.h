// The chipset maker's processor-speed library "PRPCUI.DLL" in the system
// directory, with its preferences under HKLM "SOFTWARE\INTEL\PRPC" (native
// view): "Flags" says which features are on, "SystemPrefs" holds one speed
// state per nibble, and PRPC_UpdateSettings applies what "SystemPrefs" holds.
#pragma once
#include <string>
#include <vector>

#include "drive_files.h"
#include "win_types.h"

namespace notebook {


inline constexpr char16_t kProcessorSpeedLibraryFile[] = u"PRPCUI.DLL";
inline constexpr char16_t kProcessorSpeedKey[] = u"HKLM\\SOFTWARE\\INTEL\\PRPC";

struct ProcessorSpeedConfig {
  // Only machines from before the current operating systems carry it.
  bool installed = false;
  DWORD flags = 0x10000000;
  DWORD systemPrefs = 0;
  // PRPC_QuerySMIVersion: its answer (0 = success) and the version it reports.
  DWORD queryResult = 0;
  DWORD smiVersion = 0x901;
  // PRPC_UpdateSettings' answer (0 = success).
  DWORD updateResult = 0;
  std::vector<std::string> missingExports;
};

// Registers the library (with its file, unless files is Keep; the
// preferences are written with the file, a kept machine brings its own);
// nothing when the config says it is not installed.
void InstallProcessorSpeedLibrary(const ProcessorSpeedConfig& config, Files files);

std::u16string ProcessorSpeedLibraryPath();

// What PRPC_UpdateSettings applied last: "SystemPrefs" as it was then, and
// how often it was called since the install.
DWORD AppliedSystemPrefs();
unsigned ProcessorSpeedUpdateCount();

}  // namespace notebook

// The system-facts area's test face: language, processor, version, line power
// and the process's environment. Reset restores the defaults (a 64-bit,
// 8-processor Windows 8 machine in US English on line power).
#pragma once
#include <optional>
#include <string>

#include "win_types.h"
#include "win_sysinfo.h"

namespace emu::sysinfo {

void SetLanguages(LANGID systemDefault, LANGID userDefault);

struct Processor {
  WORD architecture = PROCESSOR_ARCHITECTURE_AMD64;  // PROCESSOR_ARCHITECTURE_INTEL for a 32-bit system
  DWORD count = 8;
};
void SetProcessor(const Processor& processor);

struct Version {
  DWORD major = 6;
  DWORD minor = 2;
  DWORD build = 9200;
  DWORD platform = VER_PLATFORM_WIN32_NT;
  std::u16string servicePack;  // szCSDVersion
  WORD servicePackMajor = 0;
  WORD servicePackMinor = 0;
  WORD suiteMask = 0x0100;  // VER_SUITE_SINGLEUSERTS
  BYTE productType = VER_NT_WORKSTATION;
};
void SetVersion(const Version& version);

void SetPowerStatus(const SYSTEM_POWER_STATUS& status);

// A value of nullopt removes the variable.
void SetEnvironmentVariable(const std::u16string& name, std::optional<std::u16string> value);

}  // namespace emu::sysinfo

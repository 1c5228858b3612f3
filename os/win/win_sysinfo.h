// System facts: language, processor, version, sessions, line power.
#pragma once
#include "win_types.h"

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xffff

// The union lets the first four bytes be read whole or as two words. On a little-endian machine
// the architecture is the low word of dwOemId, so AMD64 with a zero wReserved reads as 9.
struct SYSTEM_INFO {
  union {
    DWORD dwOemId;
    struct {
      WORD wProcessorArchitecture;
      WORD wReserved;
    } s;
  } u;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
using LPSYSTEM_INFO = SYSTEM_INFO*;
// 48 holds only with 8-byte pointers, so a 32-bit build stops here.
static_assert(sizeof(SYSTEM_INFO) == 48);

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOW) == 276);
// The first six fields must match OSVERSIONINFOW in order and size, because GetVersionExW receives
// either record through the shorter type's pointer. The caller sets dwOSVersionInfoSize before the
// call: 276 or 284.
struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXW) == 284);
using LPOSVERSIONINFOW = OSVERSIONINFOW*;
#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 1
#define VER_NT_DOMAIN_CONTROLLER 2
#define VER_NT_SERVER 3

struct SYSTEM_POWER_STATUS {
  BYTE ACLineStatus;
  BYTE BatteryFlag;
  BYTE BatteryLifePercent;
  BYTE SystemStatusFlag;
  DWORD BatteryLifeTime;
  DWORD BatteryFullLifeTime;
};
using LPSYSTEM_POWER_STATUS = SYSTEM_POWER_STATUS*;
static_assert(sizeof(SYSTEM_POWER_STATUS) == 12);

// A language id keeps the primary language in its low 10 bits and the sublanguage in the 6 above:
// 0x0409 splits into 0x009 and 1.
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)
// MAKELANGID(9, 1) gives 0x400 | 9 = 0x0409. Nothing masks p, so a value above 0x3ff would run
// into the sublanguage bits. The result is an int, since WORD operands are promoted.
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))

LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultLangID();
void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo);
void GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo);
// Accepts OSVERSIONINFOW or OSVERSIONINFOEXW by dwOSVersionInfoSize; FALSE with 87 otherwise.
BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation);
BOOL IsWow64Process(HANDLE hProcess, BOOL* Wow64Process);
BOOL ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId);
DWORD WTSGetActiveConsoleSessionId();
BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS lpSystemPowerStatus);
DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize);

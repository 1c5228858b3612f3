#include <cstring>

#include "sysinfo/system_facts.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_sysinfo.h"

using emu::sysinfo_impl::Facts;
using emu::sysinfo_impl::WithFacts;

namespace {

void fillSystemInfo(LPSYSTEM_INFO info) {
  if (info == nullptr) return;
  const auto processor = WithFacts([](Facts& f) { return f.processor; });
  const bool is64 = processor.architecture == PROCESSOR_ARCHITECTURE_AMD64;
  std::memset(info, 0, sizeof(*info));
  info->u.s.wProcessorArchitecture = processor.architecture;
  info->dwPageSize = 4096;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(0x10000));
  info->lpMaximumApplicationAddress =
      reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(is64 ? 0x7FFFFFFEFFFFull : 0x7FFEFFFFull));
  const DWORD count = processor.count;
  info->dwActiveProcessorMask = count >= 64 ? ~DWORD_PTR{0} : ((DWORD_PTR{1} << count) - 1);
  info->dwNumberOfProcessors = count;
  info->dwProcessorType = is64 ? 8664 : 586;  // PROCESSOR_AMD_X8664 / PROCESSOR_INTEL_PENTIUM
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 6;
  info->wProcessorRevision = 0x3a09;
}

}  // namespace

LANGID GetSystemDefaultLangID() {
  return WithFacts([](Facts& f) { return f.systemLanguage; });
}

LANGID GetUserDefaultLangID() {
  return WithFacts([](Facts& f) { return f.userLanguage; });
}

// This process is a native 64-bit one, so both views agree.
void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) { fillSystemInfo(lpSystemInfo); }
void GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo) { fillSystemInfo(lpSystemInfo); }

BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
  if (lpVersionInformation == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD size = lpVersionInformation->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto v = WithFacts([](Facts& f) { return f.version; });
  OSVERSIONINFOEXW out{};
  out.dwOSVersionInfoSize = size;
  out.dwMajorVersion = v.major;
  out.dwMinorVersion = v.minor;
  out.dwBuildNumber = v.build;
  out.dwPlatformId = v.platform;
  v.servicePack.copy(out.szCSDVersion, std::min<size_t>(v.servicePack.size(), 127));
  out.wServicePackMajor = v.servicePackMajor;
  out.wServicePackMinor = v.servicePackMinor;
  out.wSuiteMask = v.suiteMask;
  out.wProductType = v.productType;
  // Only as many bytes as the caller's record holds.
  std::memcpy(lpVersionInformation, &out, size);
  return TRUE;
}

BOOL IsWow64Process(HANDLE, BOOL* Wow64Process) {
  if (Wow64Process == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *Wow64Process = FALSE;
  return TRUE;
}

BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS lpSystemPowerStatus) {
  if (lpSystemPowerStatus == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpSystemPowerStatus = WithFacts([](Facts& f) { return f.power; });
  return TRUE;
}

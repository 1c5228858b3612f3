/*
 * Checks what the emulated machine reports about itself: languages, processor, power, version and
 * environment variables. Tests read the facts through the Windows calls and change them through
 * emu::sysinfo, so each change must show up on the other side. emu::ResetMachine brings the
 * defaults back, and the first test relies on those defaults being in force.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "emu/machine.h"
#include "emu/sysinfo.h"
#include "windows.h"

namespace {

TEST(SystemFacts, DefaultsDescribeA64BitEightProcessorMachine) {
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
  SYSTEM_INFO native{};
  GetNativeSystemInfo(&native);
  EXPECT_EQ(native.u.s.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  EXPECT_EQ(native.dwNumberOfProcessors, 8u);
  // One bit per processor: eight give 0xFF, and the two set in the next test give 0x3.
  EXPECT_EQ(native.dwActiveProcessorMask, 0xFFu);
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  // Both records start zeroed, so padding and anything the calls leave unwritten compare equal
  // too.
  EXPECT_EQ(std::memcmp(&info, &native, sizeof info), 0);
  // Starts as TRUE so that the FALSE below can only come from the call.
  BOOL wow = TRUE;
  ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow));
  EXPECT_FALSE(wow);
  SYSTEM_POWER_STATUS power{};
  ASSERT_TRUE(GetSystemPowerStatus(&power));
  EXPECT_EQ(power.ACLineStatus, 1);
}

TEST(SystemFacts, SetFactsShowAndResetRestoresTheDefaults) {
  emu::sysinfo::SetLanguages(0x0407, 0x040C);
  emu::sysinfo::SetProcessor({.architecture = PROCESSOR_ARCHITECTURE_INTEL, .count = 2});
  emu::sysinfo::SetPowerStatus({0, 8, 55, 0, 3600, 7200});
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0407);
  EXPECT_EQ(GetUserDefaultLangID(), 0x040C);
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  EXPECT_EQ(info.u.s.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);
  EXPECT_EQ(info.dwActiveProcessorMask, 0x3u);
  SYSTEM_POWER_STATUS power{};
  GetSystemPowerStatus(&power);
  EXPECT_EQ(power.BatteryLifePercent, 55);
  EXPECT_EQ(power.BatteryLifeTime, 3600u);
  emu::ResetMachine();
  EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
  GetNativeSystemInfo(&info);
  EXPECT_EQ(info.dwNumberOfProcessors, 8u);
}

TEST(SystemFacts, VersionFillsTheRecordItsSizeNames) {
  OSVERSIONINFOEXW ex;
  // The fill marks what the call leaves alone. wServicePackMajor lies just past the smaller
  // record, so it must still read 0xCCCC when only that size is named.
  std::memset(&ex, 0xCC, sizeof ex);
  ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  EXPECT_EQ(ex.dwMajorVersion, 6u);
  EXPECT_EQ(ex.dwMinorVersion, 2u);
  EXPECT_EQ(ex.dwBuildNumber, 9200u);
  EXPECT_EQ(ex.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(ex.wServicePackMajor, 0xCCCC) << "wrote past the smaller record";

  emu::sysinfo::SetVersion({.major = 6, .minor = 1, .build = 7601, .servicePack = u"Service Pack 1",
                            .servicePackMajor = 1});
  ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  EXPECT_EQ(ex.dwBuildNumber, 7601u);
  EXPECT_EQ(std::u16string(ex.szCSDVersion), u"Service Pack 1");
  EXPECT_EQ(ex.wServicePackMajor, 1);
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

  // Only the two exact record sizes are accepted: zero, one byte too few and four bytes too many
  // all fail.
  for (DWORD size : {DWORD{0}, DWORD{sizeof(OSVERSIONINFOW) - 1}, DWORD{sizeof(OSVERSIONINFOEXW) + 4}}) {
    ex.dwOSVersionInfoSize = size;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex))) << size;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(Environment, VariablesReadWithoutRegardToCaseAndReportTheSizeNeeded) {
  WCHAR buffer[64];
  // On success the count leaves out the NUL: C:\Windows is 10 units.
  EXPECT_EQ(GetEnvironmentVariableW(u"systemroot", buffer, 64), 10u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows");
  // When the buffer is too small the result counts the NUL, 10 + 1 = 11. A caller tells the two
  // cases apart by comparing the result with the capacity.
  EXPECT_EQ(GetEnvironmentVariableW(u"SystemRoot", buffer, 10), 11u);  // no room for the NUL
  EXPECT_EQ(GetEnvironmentVariableW(u"ProgramFiles(x86)", buffer, 64), 22u);
  // Cleared first, so that the error read below comes from this lookup and not from an earlier
  // call.
  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariableW(u"NOPE", buffer, 64), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  emu::sysinfo::SetEnvironmentVariable(u"Nope", u"now");
  EXPECT_EQ(GetEnvironmentVariableW(u"NOPE", buffer, 64), 3u);
  // nullopt removes the variable, and a later read answers 0 as for an unknown name.
  emu::sysinfo::SetEnvironmentVariable(u"TEMP", std::nullopt);
  EXPECT_EQ(GetEnvironmentVariableW(u"TEMP", buffer, 64), 0u);
}

TEST(Environment, ExpandsKnownNamesAndKeepsTheRest) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"%windir%\\System32", u"C:\\Windows\\System32"},
      {u"%SystemDrive%%SYSTEMDRIVE%", u"C:C:"},
      {u"%Unknown%\\x", u"%Unknown%\\x"},
      {u"100% sure", u"100% sure"},
      {u"%%", u"%%"},
      {u"%LOCALAPPDATA%\\Temp", u"C:\\Users\\User\\AppData\\Local\\Temp"},
  };
  // A percent sign without a partner, an empty name and an unknown name all stay as written. In
  // the second case the two adjacent names must pair their own percent signs, giving C: twice.
  for (const auto& c : cases) {
    WCHAR buffer[128];
    const DWORD n = ExpandEnvironmentStringsW(c.in, buffer, 128);
    EXPECT_EQ(std::u16string(buffer), c.out);
    // Here the count includes the NUL even on success, unlike GetEnvironmentVariableW.
    EXPECT_EQ(n, std::u16string(c.out).size() + 1);
  }
  // A short buffer stays untouched and learns the size needed.
  WCHAR small[4] = u"abc";
  EXPECT_EQ(ExpandEnvironmentStringsW(u"%windir%", small, 4), 11u);
  EXPECT_EQ(std::u16string(small), u"abc");
}

}  // namespace

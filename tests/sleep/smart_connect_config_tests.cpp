// Whether Smart Connect can be used, its switch and the vendor's periodic-wake
// setting, on the simulated notebook. The fast-flash-standby instance, the
// version facts and the logger are bound once per process, so cases that
// reach them run in a process of their own.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "emu/files.h"
#include "emu/registry.h"
#include "emu/sysinfo.h"
#include "notebook/kernel_driver.h"
#include "notebook/notebook.h"
#include "rapid_resume_fixture.h"
#include "sleep/CIFFSConfig.h"
#include "sleep/CISSCConfig.h"
#include "windows.h"

namespace {

using rapid_resume_fixture::InFreshProcess;

constexpr DWORD kBit18 = 1u << 18;
constexpr DWORD kBit19 = 1u << 19;
constexpr char16_t kUserIsscKey[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ISSC";
constexpr char16_t kAlwaysUpdated64[] = u"HKLM\\SOFTWARE\\Intel\\Intel Smart Connect Technology\\Always Updated";
constexpr char16_t kAlwaysUpdated32[] =
    u"HKLM\\SOFTWARE\\WOW6432Node\\Intel\\Intel Smart Connect Technology\\Always Updated";
constexpr char16_t kLogFile[] = u"C:\\ProgramData\\Tavrin\\Zolt\\ISSC.log";

struct CapabilityCase {
  const char* name;
  DWORD type2;
  bool driverSmartConnect;
  bool flashStandby;
  bool nls = false;
  bool driverPresent = true;
  emu::sysinfo::Version version = {};
  DWORD capable;
  DWORD flashStandbySupported;
};

emu::sysinfo::Version VersionOf(DWORD major, DWORD minor, BYTE productType = VER_NT_WORKSTATION,
                                DWORD platform = VER_PLATFORM_WIN32_NT) {
  emu::sysinfo::Version v;
  v.major = major;
  v.minor = minor;
  v.productType = productType;
  v.platform = platform;
  return v;
}

class SmartConnectCapability : public testing::TestWithParam<CapabilityCase> {};

TEST_P(SmartConnectCapability, FollowsTheServiceTheDriverAndTheSystem) {
  const CapabilityCase& c = GetParam();
  notebook::Profile profile = notebook::DefaultProfile();
  profile.powerService.capability = c.type2;
  profile.kernelDriver.smartConnect = c.driverSmartConnect;
  profile.kernelDriver.flashStandby = c.flashStandby;
  profile.kernelDriver.present = c.driverPresent;
  profile.nlsSwitch = c.nls;
  notebook::Install(profile);
  emu::sysinfo::SetVersion(c.version);
  InFreshProcess([&c]() -> std::string {
    const CISSCConfig config;
    if (config.IsCapable() != c.capable) return "capable " + std::to_string(config.IsCapable());
    const DWORD supported = CIFFSConfig::GetInstance().IsSupported();
    if (supported != c.flashStandbySupported) return "fast flash standby supported " + std::to_string(supported);
    return {};
  });
}

INSTANTIATE_TEST_SUITE_P(
    Machines, SmartConnectCapability,
    testing::Values(
        CapabilityCase{"DriverBit", kBit18 | kBit19, true, false, false, true, VersionOf(6, 2), 1, 0},
        CapabilityCase{"OnlyBit18", kBit18, true, true, false, true, VersionOf(6, 2), 0, 1},
        CapabilityCase{"OnlyBit19", kBit19, true, true, false, true, VersionOf(6, 2), 0, 1},
        CapabilityCase{"FlashStandbyStandsIn", kBit18 | kBit19, false, true, false, true, VersionOf(6, 2), 1, 1},
        CapabilityCase{"NeitherDriverAnswer", kBit18 | kBit19, false, false, false, true, VersionOf(6, 2), 0, 0},
        CapabilityCase{"NlsWithoutDriver", 0, false, false, true, false, VersionOf(6, 2), 1, 1},
        CapabilityCase{"Workstation61", kBit18 | kBit19, true, true, false, true, VersionOf(6, 1), 1, 1},
        CapabilityCase{"Version60", kBit18 | kBit19, true, true, false, true, VersionOf(6, 0), 0, 0},
        CapabilityCase{"Server61", kBit18 | kBit19, true, true, false, true, VersionOf(6, 1, VER_NT_SERVER), 0, 0},
        CapabilityCase{"NotNt", kBit18 | kBit19, true, true, false, true,
                       VersionOf(6, 2, VER_NT_WORKSTATION, 1 /* the older platform */), 0, 0}),
    [](const testing::TestParamInfo<CapabilityCase>& p) { return std::string(p.param.name); });

TEST(SmartConnectSwitch, IsReadPerUserThenForTheMachine) {
  notebook::Install(notebook::DefaultProfile());
  const CISSCConfig config;
  EXPECT_FALSE(config.IsEnabled());
  ASSERT_TRUE(emu::registry::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\ISSC", u"EnableISSC", 1));
  EXPECT_TRUE(config.IsEnabled());
  ASSERT_TRUE(emu::registry::SetDword(kUserIsscKey, u"EnableISSC", 0));
  EXPECT_FALSE(config.IsEnabled());
}

TEST(SmartConnectSwitch, SetsTheSwitchAndFastFlashStandbyWhereTheMachineHasIt) {
  for (const bool flashStandby : {true, false}) {
    notebook::Profile profile = notebook::DefaultProfile();
    profile.kernelDriver.flashStandby = flashStandby;
    notebook::Install(profile);
    InFreshProcess([]() -> std::string {
      CISSCConfig config;
      config.SetEnabled(1);
      if (!config.IsEnabled()) return "the switch is off";
      const auto user = emu::registry::GetValue(kUserIsscKey, u"EnableISSC");
      if (!user || user->type != REG_DWORD) return "no per-user switch";
      const bool driverOn = notebook::CurrentKernelDriverState().flashStandbyEnabled;
      if (driverOn != (CIFFSConfig::GetInstance().IsSupported() != 0)) return "the driver does not follow";
      if (CIFFSConfig::GetInstance().IsEnabled() != (driverOn ? 1u : 0u)) return "the flag does not follow";
      return {};
    });
  }
}

struct AlwaysUpdatedCase {
  const char* name;
  const char16_t* key;
  std::optional<DWORD> type;  // none: no value
  DWORD data;
  bool expected;
};

class AlwaysUpdated : public testing::TestWithParam<AlwaysUpdatedCase> {};

TEST_P(AlwaysUpdated, IsOnOnlyForANonZeroDwordInTheNativeViewAndThenLogsALine) {
  const AlwaysUpdatedCase& c = GetParam();
  notebook::Install(notebook::DefaultProfile());
  if (c.type) {
    std::vector<BYTE> bytes = {static_cast<BYTE>(c.data), 0, 0, 0};
    if (*c.type == REG_SZ) bytes = {'1', 0, 0, 0};
    ASSERT_TRUE(emu::registry::SetValue(c.key, u"PeriodicWakeEnabled", *c.type, bytes));
  }
  InFreshProcess([&c]() -> std::string {
    const CISSCConfig config;
    if ((config.IsAlwaysUpdatedEnabled() != FALSE) != c.expected) return "wrong answer";
    if (config.IsAlwaysUpdatedEnabled() != FALSE) {
      const auto log = emu::files::ReadBytes(kLogFile);
      if (!log) return "no log";
      // Every call that finds it on writes the line again.
      const std::string line = ": Always Updated of iSCT is enabled.\r\n";
      const size_t first = log->find(line);
      if (first == std::string::npos || log->find(line, first + 1) == std::string::npos) return "log: " + *log;
    } else if (emu::files::Exists(kLogFile)) {
      return "a line was logged";
    }
    return {};
  });
}

INSTANTIATE_TEST_SUITE_P(
    Values, AlwaysUpdated,
    testing::Values(AlwaysUpdatedCase{"Absent", kAlwaysUpdated64, std::nullopt, 0, false},
                    AlwaysUpdatedCase{"On", kAlwaysUpdated64, REG_DWORD, 1, true},
                    AlwaysUpdatedCase{"Zero", kAlwaysUpdated64, REG_DWORD, 0, false},
                    AlwaysUpdatedCase{"Text", kAlwaysUpdated64, REG_SZ, 0, false},
                    AlwaysUpdatedCase{"OnlyIn32BitView", kAlwaysUpdated32, REG_DWORD, 1, false}),
    [](const testing::TestParamInfo<AlwaysUpdatedCase>& p) { return std::string(p.param.name); });

}  // namespace

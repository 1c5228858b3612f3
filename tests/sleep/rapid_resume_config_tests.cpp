#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "emu/console.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "notebook/kernel_driver.h"
#include "notebook/shock_sensor.h"
#include "rapid_resume_fixture.h"
#include "sleep/CRapidResumeConfig.h"
#include "windows.h"

namespace {

using namespace rapid_resume_fixture;

enum class SensorLibrary { Absent, Watching, Disabled };

struct EnabledCase {
  const char* name;
  std::optional<DWORD> userValue;
  std::optional<DWORD> machineValue;
  DWORD ssd;
  DWORD disabledGyrox;
  SensorLibrary sensor;
  DWORD expected;
  // What "EnableRapidResume" per user is afterwards.
  std::optional<DWORD> userAfter;
};

class RapidResumeEnabled : public testing::TestWithParam<EnabledCase> {};

// The sensor is bound once per process, so each case runs in its own.
TEST_P(RapidResumeEnabled, StaysOnOnlyWhereTheDriveIsSafe) {
  const EnabledCase& c = GetParam();
  if (c.userValue) {
    ASSERT_TRUE(emu::registry::SetDword(kUserKey, u"EnableRapidResume", *c.userValue));
  }
  if (c.machineValue) {
    ASSERT_TRUE(emu::registry::SetDword(kMachineKey, u"EnableRapidResume", *c.machineValue));
  }
  if (c.ssd != 0) {
    SetSsd(c.ssd);
  }
  if (c.disabledGyrox != 0) {
    ASSERT_TRUE(emu::registry::SetDword(kUserKey, u"DisabledGyrox", c.disabledGyrox));
  }
  if (c.sensor != SensorLibrary::Absent) {
    notebook::ShockSensorConfig sensor;
    sensor.initial.status = c.sensor == SensorLibrary::Watching ? notebook::kShockWatching : notebook::kShockDisabled;
    notebook::InstallShockSensor(sensor, notebook::Files::Put);
  }
  InFreshProcess([&c]() -> std::string {
    CRapidResumeConfig config;
    const DWORD first = config.IsEnabled();
    if (first != c.expected) return "IsEnabled answered " + std::to_string(first);
    if (UserDword(u"EnableRapidResume") != c.userAfter) return "EnableRapidResume per user changed wrongly";
    // Once switched off it stays off; left on it stays on.
    const DWORD second = CRapidResumeConfig().IsEnabled();
    if (second != c.expected) return "a second IsEnabled answered " + std::to_string(second);
    return {};
  });
}

INSTANTIATE_TEST_SUITE_P(
    Machines, RapidResumeEnabled,
    testing::Values(
        EnabledCase{"Off", std::nullopt, std::nullopt, 0, 0, SensorLibrary::Absent, 0, std::nullopt},
        EnabledCase{"SsdKeepsAnyValue", 5, std::nullopt, 1, 0, SensorLibrary::Absent, 5, 5},
        EnabledCase{"NoSensorSwitchesOff", 1, std::nullopt, 0, 0, SensorLibrary::Absent, 0, 0},
        EnabledCase{"MachineValueSwitchedOffPerUser", std::nullopt, 3, 0, 0, SensorLibrary::Absent, 0, 0},
        EnabledCase{"WaivedProtection", 1, std::nullopt, 0, 1, SensorLibrary::Absent, 1, 1},
        EnabledCase{"ActiveProtection", 2, std::nullopt, 0, 0, SensorLibrary::Watching, 2, 2},
        EnabledCase{"InactiveProtection", 1, std::nullopt, 0, 0, SensorLibrary::Disabled, 0, 0}),
    [](const testing::TestParamInfo<EnabledCase>& p) { return std::string(p.param.name); });

struct SsdCase {
  const char* name;
  const char16_t* key;
  DWORD type;
  std::vector<BYTE> data;
  DWORD expected;
};

class Drive0IsSsd : public testing::TestWithParam<SsdCase> {};

TEST_P(Drive0IsSsd, IsReadFromTheMachinesThirtyTwoBitViewOnly) {
  const SsdCase& c = GetParam();
  if (c.key != nullptr) {
    ASSERT_TRUE(emu::registry::SetValue(c.key, u"PhisicalDrive0IsSSD", c.type, c.data));
  }
  CRapidResumeConfig config;
  config.ReadDrive0IsSSD();
  EXPECT_EQ(config.Drive0IsSSD(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, Drive0IsSsd,
    testing::Values(SsdCase{"ThirtyTwoBitView", kSetupKey, REG_DWORD, {7, 0, 0, 0}, 7},
                    SsdCase{"NativeViewOnly", kNativeSetupKey, REG_DWORD, {7, 0, 0, 0}, 0},
                    SsdCase{"PerUserOnly", u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Setup", REG_DWORD, {7, 0, 0, 0}, 0},
                    SsdCase{"TooLong", kSetupKey, REG_BINARY, {7, 0, 0, 0, 0, 0, 0, 0}, 0},
                    SsdCase{"Missing", nullptr, 0, {}, 0}),
    [](const testing::TestParamInfo<SsdCase>& p) { return std::string(p.param.name); });

TEST(Drive0IsSsd, AFailedReadClearsAnEarlierFlag) {
  SetSsd(1);
  CRapidResumeConfig config;
  config.ReadDrive0IsSSD();
  ASSERT_EQ(config.Drive0IsSSD(), 1u);
  ASSERT_TRUE(emu::registry::DeleteKeyTree(kSetupKey));
  config.ReadDrive0IsSSD();
  EXPECT_EQ(config.Drive0IsSSD(), 0u);
}

enum class Side { Ac, Dc };

struct PostCarryCase {
  const char* name;
  Side side;
  DWORD index;
  // The other side's value as primed: per user, or else per machine.
  std::optional<DWORD> otherUser;
  std::optional<DWORD> otherMachine;
  DWORD doNothing;
};

class PostCarryAction : public testing::TestWithParam<PostCarryCase> {};

TEST_P(PostCarryAction, StoresTheIndexAndWhetherBothSidesDoNothing) {
  const PostCarryCase& c = GetParam();
  const char16_t* own = c.side == Side::Ac ? u"PostCarryactionAC" : u"PostCarryActionDC";
  const char16_t* other = c.side == Side::Ac ? u"PostCarryActionDC" : u"PostCarryactionAC";
  if (c.otherUser) {
    ASSERT_TRUE(emu::registry::SetDword(kUserKey, other, *c.otherUser));
  }
  if (c.otherMachine) {
    ASSERT_TRUE(emu::registry::SetDword(kMachineKey, other, *c.otherMachine));
  }
  CRapidResumeConfig config;
  EXPECT_TRUE(c.side == Side::Ac ? config.SetPostCarryActionAC(c.index) : config.SetPostCarryActionDC(c.index));
  EXPECT_EQ(UserDword(own), c.index);
  EXPECT_EQ(UserDword(other), c.otherUser);
  EXPECT_EQ(UserDword(u"IsOrigLidCloseDoNothing"), c.doNothing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostCarryAction,
    testing::Values(PostCarryCase{"AcZeroDcTwo", Side::Ac, 0, 2, std::nullopt, 0},
                    PostCarryCase{"AcZeroDcUnset", Side::Ac, 0, std::nullopt, std::nullopt, 1},
                    PostCarryCase{"AcZeroDcZero", Side::Ac, 0, 0, std::nullopt, 1},
                    PostCarryCase{"AcThreeDcZero", Side::Ac, 3, 0, std::nullopt, 0},
                    PostCarryCase{"DcZeroAcOnMachine", Side::Dc, 0, std::nullopt, 1, 0},
                    PostCarryCase{"DcZeroUserAcOverMachine", Side::Dc, 0, 0, 1, 1},
                    PostCarryCase{"DcOneAcZero", Side::Dc, 1, 0, std::nullopt, 0}),
    [](const testing::TestParamInfo<PostCarryCase>& p) { return std::string(p.param.name); });

TEST(PostCarryActionFailure, AFailedStoreStillUpdatesTheDoNothingFlag) {
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, u"PostCarryactionAC", 2));
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, u"PostCarryActionDC", 0));
  emu::registry::FailNextCalls("RegSetValueExW", 1, ERROR_ACCESS_DENIED);
  CRapidResumeConfig config;
  EXPECT_FALSE(config.SetPostCarryActionAC(0));
  EXPECT_EQ(UserDword(u"PostCarryactionAC"), 2u);
  EXPECT_EQ(UserDword(u"IsOrigLidCloseDoNothing"), 0u);
}

TEST(PostCarryActionLog, LogsOnlyAStoredDoNothingFlag) {
  SetDebug(1);
  InFreshProcess([]() -> std::string {
    CRapidResumeConfig config;
    config.SetPostCarryActionAC(0);
    const std::string logged = emu::console::ConsoleText();
    if (logged.find("   Writing registry for IsOrigLidCloseDoNothing  1\n") == std::string::npos) {
      return "not logged: " + logged;
    }
    emu::registry::FailNextCalls("RegSetValueExW", 2, ERROR_ACCESS_DENIED);
    config.SetPostCarryActionDC(0);
    if (emu::console::ConsoleText() != logged) return "a failed write was logged";
    return {};
  });
}

GLOBAL_POWER_POLICY PolicyWithLidClose(POWER_ACTION ac, POWER_ACTION dc) {
  GLOBAL_POWER_POLICY policy{};
  policy.user.LidCloseAc.Action = ac;
  policy.user.LidCloseDc.Action = dc;
  return policy;
}

struct SaveCase {
  const char* name;
  POWER_ACTION ac;
  POWER_ACTION dc;
  DWORD acAfter;
  DWORD dcAfter;
};

class SavePostCarry : public testing::TestWithParam<SaveCase> {};

TEST_P(SavePostCarry, ALidCloseOfNoneBecomesDoNothing) {
  const SaveCase& c = GetParam();
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, u"PostCarryactionAC", 3));
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, u"PostCarryActionDC", 3));
  CRapidResumeConfig().SavePostCarryAction(PolicyWithLidClose(c.ac, c.dc));
  EXPECT_EQ(UserDword(u"PostCarryactionAC"), c.acAfter);
  EXPECT_EQ(UserDword(u"PostCarryActionDC"), c.dcAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, SavePostCarry,
    testing::Values(SaveCase{"BothNone", PowerActionNone, PowerActionNone, 0, 0},
                    SaveCase{"AcNone", PowerActionNone, PowerActionSleep, 0, 3},
                    SaveCase{"DcNone", PowerActionHibernate, PowerActionNone, 3, 0},
                    SaveCase{"Neither", PowerActionSleep, PowerActionShutdownOff, 3, 3}),
    [](const testing::TestParamInfo<SaveCase>& p) { return std::string(p.param.name); });

TEST(SavePostCarry, BothNoneMarksTheOriginalLidCloseAsDoNothing) {
  CRapidResumeConfig().SavePostCarryAction(PolicyWithLidClose(PowerActionNone, PowerActionNone));
  EXPECT_EQ(UserDword(u"IsOrigLidCloseDoNothing"), 1u);
}

// The lid-close action value that stands for Rapid Resume.
constexpr DWORD kRapidResumeLidAction = 0x10000000;

// With fast flash standby on, a lid-close choice of Rapid Resume is kept as the
// post-carry action, and the Rapid Resume scheme's lid-close goes to "do nothing".
TEST(SavePostCarry, RapidResumeLidCloseIsKeptAsThePostCarryAction) {
  InFreshProcess([]() -> std::string {
    emu::power::InstallDefaultSchemes();
    emu::powrprof::InstallSettingCatalog();
    const auto rapidResume = emu::powrprof::AddPossibleValue(GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION,
                                                             u"Rapid Resume", kRapidResumeLidAction);
    if (!rapidResume) return "the catalog took no Rapid Resume choice";
    notebook::InstallKernelDriver(notebook::KernelDriverConfig{});
    notebook::KernelDriverState driver;
    driver.flashStandbyEnabled = true;
    notebook::SetKernelDriverState(driver);
    if (!emu::registry::SetString(kUserKey, u"ChangedPowerScheme", u"{381b4222-f694-41f0-9685-ff5bb260df2e}")) {
      return "cannot name the Rapid Resume scheme";
    }
    emu::registry::SetDword(kUserKey, u"PostCarryActionDC", 3);
    emu::powrprof::SetSchemeValue(emu::powrprof::Line::Ac, GUID_TYPICAL_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP,
                                  GUID_LIDCLOSE_ACTION, *rapidResume);

    CRapidResumeConfig().SavePostCarryAction(
        PolicyWithLidClose(static_cast<POWER_ACTION>(kRapidResumeLidAction), PowerActionSleep));

    if (UserDword(u"PostCarryactionAC") != *rapidResume) return "the AC choice was not kept as post-carry action";
    if (UserDword(u"PostCarryActionDC") != 3u) return "the DC post-carry action changed";
    const auto ac = emu::powrprof::SchemeValue(emu::powrprof::Line::Ac, GUID_TYPICAL_POWER_SAVINGS,
                                               GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION);
    if (ac != 0u) return "the scheme's AC lid-close is not 'do nothing'";
    return {};
  });
}

TEST(SavePostCarry, WithoutFastFlashStandbyOnlyNoneIsHandled) {
  InFreshProcess([]() -> std::string {
    emu::power::InstallDefaultSchemes();
    emu::powrprof::InstallSettingCatalog();
    notebook::InstallKernelDriver(notebook::KernelDriverConfig{});
    emu::registry::SetDword(kUserKey, u"PostCarryactionAC", 3);
    CRapidResumeConfig().SavePostCarryAction(
        PolicyWithLidClose(static_cast<POWER_ACTION>(kRapidResumeLidAction), PowerActionSleep));
    if (UserDword(u"PostCarryactionAC") != 3u) return "the post-carry action changed without fast flash standby";
    return {};
  });
}

TEST(ChangedPowerScheme, IsReadPerUserThenPerMachine) {
  CRapidResumeConfig config;
  CString scheme(u"left over");
  config.ReadChangedPowerScheme(scheme);
  EXPECT_TRUE(scheme.IsEmpty());
  const char16_t text[] = u"{381b4222-f694-41f0-9685-ff5bb260df2e}";
  ASSERT_TRUE(emu::registry::SetString(kMachineKey, u"ChangedPowerScheme", text));
  config.ReadChangedPowerScheme(scheme);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(scheme)), text);
  ASSERT_TRUE(emu::registry::SetString(kUserKey, u"ChangedPowerScheme", u"{00000000-0000-0000-0000-000000000001}"));
  config.ReadChangedPowerScheme(scheme);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(scheme)), u"{00000000-0000-0000-0000-000000000001}");
}

}  // namespace

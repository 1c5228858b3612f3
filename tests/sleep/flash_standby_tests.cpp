// Fast flash standby against the simulated notebook: the state word, the
// switch and the scheme actions it rewrites.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "emu/devices.h"
#include "emu/powrprof.h"
#include "notebook/kernel_driver.h"
#include "notebook/notebook.h"
#include "platform/CGuid.h"
#include "platform/CRegistryOfVista.h"
#include "rapid_resume_fixture.h"
#include "sleep/CIFFSConfig.h"
#include "windows.h"

namespace {

using emu::powrprof::Line;

constexpr char16_t kDriver[] = u"KorrZtDrv";
constexpr DWORD kQueryCode = 0x222678;
constexpr DWORD kSetCode = 0x22267C;
constexpr DWORD kFlashStandbyAction = 0x10000000;
constexpr DWORD kHibernate = 2;

// An instance of its own for each test; the process's one is left alone.
struct FlashStandby : CIFFSConfig {};

struct ActionSetting {
  GUID subgroup;
  GUID setting;
};
// The three actions switching off rewrites, and one it leaves.
const ActionSetting kRewritten[] = {{GUID_SYSTEM_BUTTON_SUBGROUP, GUID_SLEEPBUTTON_ACTION},
                                    {GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION},
                                    {GUID_BATTERY_SUBGROUP, GUID_BATTERY_DISCHARGE_ACTION_0}};
const ActionSetting kPowerButton = {GUID_SYSTEM_BUTTON_SUBGROUP, GUID_POWERBUTTON_ACTION};

class FlashStandbyTest : public testing::Test {
 protected:
  void SetUp() override { notebook::Install(notebook::DefaultProfile()); }

  static void SetDriver(bool enabled, DWORD parameterA = 0x0E10, DWORD parameterB = 0x0C) {
    notebook::KernelDriverState state = notebook::CurrentKernelDriverState();
    state.flashStandbyEnabled = enabled;
    state.flashStandbyParamA = parameterA;
    state.flashStandbyParamB = parameterB;
    notebook::SetKernelDriverState(state);
  }
  // The input words of every set the driver was sent.
  static std::vector<DWORD> SetWords() {
    std::vector<DWORD> words;
    for (const auto& call : emu::devices::CallLog()) {
      if (call.code != kSetCode || call.input.size() != 4) continue;
      words.push_back(static_cast<DWORD>(call.input[0] | call.input[1] << 8 | call.input[2] << 16 |
                                         call.input[3] << 24));
    }
    return words;
  }
  static size_t CallsOf(const std::string& function) {
    size_t count = 0;
    for (const auto& call : emu::powrprof::CallLog()) count += call.function == function ? 1 : 0;
    return count;
  }
};

TEST_F(FlashStandbyTest, TheQueryDecodesTheWordAndIgnoresAnAnswerWithoutTheSupportedBit) {
  SetDriver(true, 0xABCD, 0x55);
  FlashStandby config;
  config.QueryState();
  EXPECT_EQ(config.IsSupported(), 1u);
  EXPECT_EQ(config.IsEnabled(), 1u);
  EXPECT_EQ(config.GetParameterA(), 0xABCDu);
  EXPECT_EQ(config.GetParameterB(), 0x55u);

  // A driver without the feature answers with bit 4 clear: what was read stays.
  notebook::KernelDriverConfig without;
  without.flashStandby = false;
  notebook::InstallKernelDriver(without);
  config.QueryState();
  EXPECT_EQ(config.IsSupported(), 1u);
  EXPECT_EQ(config.IsEnabled(), 1u);
  EXPECT_EQ(config.GetParameterA(), 0xABCDu);
}

TEST_F(FlashStandbyTest, SwitchingOnSendsTheParametersBackAndChangesNoScheme) {
  SetDriver(false, 0xFFFF, 0x7F);
  FlashStandby config;
  emu::powrprof::ClearCallLog();
  config.SetEnabled(1);
  // Bit 0 as asked, the parameters as read, nothing in bits 1-7 and 31.
  EXPECT_EQ(SetWords(), std::vector<DWORD>{0x7FFFFF01});
  EXPECT_EQ(config.IsEnabled(), 1u);
  EXPECT_TRUE(notebook::CurrentKernelDriverState().flashStandbyEnabled);
  EXPECT_EQ(CallsOf("PowerWriteACValueIndex") + CallsOf("PowerWriteDCValueIndex"), 0u);
}

TEST_F(FlashStandbyTest, SettingTheStateItHasSendsNothing) {
  for (const bool on : {false, true}) {
    SetDriver(on);
    FlashStandby config;
    emu::devices::ClearCallLog();
    config.SetEnabled(on ? 1 : 0);
    EXPECT_TRUE(SetWords().empty()) << on;
    EXPECT_EQ(config.IsEnabled(), on ? 1u : 0u);
  }
}

// The flag is what Rapid Resume acts on: it must not claim a change the driver refused.
TEST_F(FlashStandbyTest, ARefusedSetLeavesTheFlagAsTheDriverHasIt) {
  SetDriver(false);
  FlashStandby config;
  config.QueryState();
  // The driver stops answering: the fresh query and the set fail.
  emu::devices::FailNextCalls(kDriver, 100, ERROR_GEN_FAILURE);
  config.SetEnabled(1);
  EXPECT_EQ(config.IsEnabled(), 0u);
  EXPECT_FALSE(notebook::CurrentKernelDriverState().flashStandbyEnabled);
}

TEST_F(FlashStandbyTest, SwitchingOffRewritesTheFlashStandbyActionsOfEveryRegisteredScheme) {
  std::vector<ULONG> flashIndex;
  for (const ActionSetting& a : {kRewritten[0], kRewritten[1], kRewritten[2], kPowerButton}) {
    const auto index = emu::powrprof::AddPossibleValue(a.subgroup, a.setting, u"Fast flash standby",
                                                       kFlashStandbyAction);
    ASSERT_TRUE(index);
    flashIndex.push_back(*index);
  }
  // Balanced (active) and power saver are the product's; high performance is not.
  const GUID registered[] = {GUID_TYPICAL_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS};
  ASSERT_TRUE(CRegistryOfVista::GetInstance().WriteSchemeID(CGuid(registered[0]), 0));
  ASSERT_TRUE(CRegistryOfVista::GetInstance().WriteSchemeID(CGuid(registered[1]), 1));
  const GUID all[] = {GUID_TYPICAL_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS, GUID_MIN_POWER_SAVINGS};
  for (const GUID& scheme : all) {
    for (size_t i = 0; i < 4; ++i) {
      const ActionSetting& a = i < 3 ? kRewritten[i] : kPowerButton;
      for (const Line line : {Line::Ac, Line::Dc}) {
        ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, scheme, a.subgroup, a.setting, flashIndex[i]));
      }
    }
  }
  // An action of another value is left as it is.
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, GUID_MAX_POWER_SAVINGS, GUID_SYSTEM_BUTTON_SUBGROUP,
                                            GUID_LIDCLOSE_ACTION, 1));
  SetDriver(true);
  FlashStandby config;
  emu::powrprof::ClearCallLog();

  config.SetEnabled(0);

  EXPECT_EQ(config.IsEnabled(), 0u);
  EXPECT_FALSE(notebook::CurrentKernelDriverState().flashStandbyEnabled);
  for (const GUID& scheme : registered) {
    for (const ActionSetting& a : kRewritten) {
      const bool keptSleep = IsEqualGUID(scheme, GUID_MAX_POWER_SAVINGS) && IsEqualGUID(a.setting, GUID_LIDCLOSE_ACTION);
      EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, scheme, a.subgroup, a.setting), kHibernate);
      EXPECT_EQ(emu::powrprof::SchemeValue(Line::Dc, scheme, a.subgroup, a.setting), keptSleep ? 1u : kHibernate);
    }
    EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, scheme, kPowerButton.subgroup, kPowerButton.setting),
              flashIndex[3]);
  }
  for (size_t i = 0; i < 3; ++i) {
    const ActionSetting& a = kRewritten[i];
    EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, GUID_MIN_POWER_SAVINGS, a.subgroup, a.setting), flashIndex[i])
        << "a scheme the product has not registered";
  }
  // Only the running scheme is applied again.
  std::vector<GUID> activated;
  for (const auto& call : emu::powrprof::CallLog()) {
    if (call.function == "PowerSetActiveScheme" && call.scheme) activated.push_back(*call.scheme);
  }
  ASSERT_EQ(activated.size(), 1u);
  EXPECT_TRUE(IsEqualGUID(activated[0], GUID_TYPICAL_POWER_SAVINGS));
}

// The process's instance: with the NLS switch on it stands without the driver.
TEST(FlashStandbyInstance, TheNlsSwitchMakesItSupportedAndOnWithoutAskingTheDriver) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.nlsSwitch = true;
  notebook::Install(profile);
  rapid_resume_fixture::InFreshProcess([]() -> std::string {
    emu::devices::ClearCallLog();
    const CIFFSConfig& config = CIFFSConfig::GetInstance();
    if (config.IsSupported() != 1 || config.IsEnabled() != 1) return "not supported and on";
    for (const auto& call : emu::devices::CallLog()) {
      if (call.code == kQueryCode) return "the driver was asked";
    }
    return {};
  });
}

}  // namespace

/*
 * Runs CChangeCPUSpeed on an emulated notebook: a test sets processor steps in a power scheme,
 * lets the item estimate, save, apply or restore, then reads the steps back through a new
 * CAdvancedSettings. Step 3 is the lowest speed, the one Apply writes for both AC and DC. A
 * restore needs three values under kUserOriginal: the two steps written by SaveOriginal, and the
 * scheme's GUID, which the tests write with SaveScheme. The order is therefore SaveOriginal and
 * SaveScheme, then Apply, then Restore.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "batterylife/CChangeCPUSpeed.h"
#include "emu/devices.h"
#include "emu/machine.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/sysinfo.h"
#include "notebook/kernel_driver.h"
#include "notebook/named_profiles.h"
#include "other_items_fixture.h"
#include "platform/CGuid.h"
#include "win_powrprof.h"

namespace {

using other_items::Dword;
using other_items::kUserOriginal;

constexpr GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;
constexpr GUID kPowerSaver = GUID_MAX_POWER_SAVINGS;
// Lies outside the steps 0 to 3 used here, so a failed read cannot be mistaken for an expected
// step.
constexpr UINT kUnreadable = 99;

class ChangeCPUSpeed : public other_items::OtherItemTest {
 protected:
  void SetUp() override {
    OtherItemTest::SetUp();
    Enable(u"ChangeCPUSpeed");
    OnLinePower(0);
  }

  // Windows reports 0 for battery, 1 for line power and 255 for unknown. Of these, only 0 makes
  // the item go by the DC step.
  static void OnLinePower(BYTE line) {
    SYSTEM_POWER_STATUS status{};
    status.ACLineStatus = line;
    emu::sysinfo::SetPowerStatus(status);
  }
  static void SetSteps(const GUID& scheme, UINT ac, UINT dc) {
    CAdvancedSettings settings{CGuid(scheme)};
    ASSERT_TRUE(settings.GetProcessor()->m_cpuSpeed.WriteAcIndex(ac));
    ASSERT_TRUE(settings.GetProcessor()->m_cpuSpeed.WriteDcIndex(dc));
  }
  static std::pair<UINT, UINT> Steps(const GUID& scheme) {
    CAdvancedSettings settings{CGuid(scheme)};
    CCpuSpeedPowerSetting& speed = settings.GetProcessor()->m_cpuSpeed;
    auto index = [](CIndexItem* item) { return item->IsValid() ? item->GetIndex() : kUnreadable; };
    return {index(speed.GetAcItem()), index(speed.GetDcItem())};
  }
  static void SetGraphicsPlan(UINT index) {
    CAdvancedSettings settings{CGuid(kBalanced)};
    ASSERT_TRUE(settings.GetGfxPowerSettings()->m_powerPlan.WriteAcIndex(index));
    ASSERT_TRUE(settings.GetGfxPowerSettings()->m_powerPlan.WriteDcIndex(index));
  }
  // A set bit 0x10000 means turbo off. The state is read first so that the word's other bits and
  // the other driver values stay as they were.
  static void SetTurboOff(bool off) {
    notebook::KernelDriverState state = notebook::CurrentKernelDriverState();
    state.fanControlWord = off ? (state.fanControlWord | 0x10000) : (state.fanControlWord & ~0x10000u);
    notebook::SetKernelDriverState(state);
  }
  static void SaveScheme(const GUID& scheme) {
    const CString text = CGuid(scheme).ToString();
    ASSERT_TRUE(emu::registry::SetString(kUserOriginal, u"", u"{" + std::u16string(static_cast<LPCWSTR>(text)) + u"}"));
  }
  // Counts from the last ClearCallLog, so a test clears the log right before the step it measures.
  static int Activations() {
    const auto log = emu::powrprof::CallLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const auto& call) {
      return call.function == "PowerSetActiveScheme";
    }));
  }
  // PowerGetActiveScheme allocates the GUID, so it is compared before LocalFree releases it.
  static bool IsActive(const GUID& scheme) {
    GUID* active = nullptr;
    if (PowerGetActiveScheme(nullptr, &active) != ERROR_SUCCESS) return false;
    const bool same = IsEqualGUID(*active, scheme);
    LocalFree(active);
    return same;
  }
};

// Without a reported state the step alone picks the figure: 0 gives 5000, 1 gives 4000, 2 gives
// 1000 and 3 gives 0. With one, a state worked out from step, graphics plan and turbo flag picks
// it, and state 2 gives 3000. The first two rows differ in that bit only, and step 2 goes from
// 1000 to 3000.
TEST_F(ChangeCPUSpeed, TheSavingFollowsTheDriversSpeedStateOrTheSchemesStep) {
  struct Case {
    const char* what;
    bool stateReported;  // bit 27 of the kernel driver's speed flags
    BYTE line;
    UINT ac, dc, plan;
    bool turboOff;
    DWORD saving;
  };
  const Case cases[] = {
      {"scheme step 2 on battery", false, 0, 0, 2, 2, false, 1000},
      {"state 2 from step 2", true, 0, 0, 2, 2, false, 3000},
      {"state 0", true, 0, 3, 0, 2, false, 5000},
      {"state 3", true, 0, 0, 3, 0, true, 0},
      {"step 1 with plan 2 is state 2", true, 0, 0, 1, 2, false, 3000},
      {"state 1", true, 0, 0, 1, 1, false, 4000},
      {"step 3 with turbo on is state 2", true, 0, 0, 3, 0, false, 3000},
      {"line power: the AC step", false, 1, 0, 3, 2, false, 5000},
      {"unknown line: the AC step", false, 255, 1, 3, 2, false, 4000},
      {"scheme step 3", false, 0, 0, 3, 2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notebook::Profile profile = notebook::DefaultProfile();
    profile.kernelDriver.speedStateReported = c.stateReported;
    // Installed first, so that the settings below land on this row's machine. The item is built
    // last and finds them all in place.
    Install(profile);
    OnLinePower(c.line);
    SetSteps(kBalanced, c.ac, c.dc);
    SetGraphicsPlan(c.plan);
    SetTurboOff(c.turboOff);
    CChangeCPUSpeed item;
    EXPECT_TRUE(item.IsEstimable());
    EXPECT_EQ(item.GetSavedPower(), c.saving);
  }
}

TEST_F(ChangeCPUSpeed, AShortAnswerOfTheDriverDoesNotCountAsItsSpeedFlags) {
  // A driver that answers the speed flags, state reported, in two bytes only.
  emu::devices::RegisterDevice(u"KorrZtDrv", [](DWORD code, std::span<const BYTE>, std::span<BYTE> output) {
    if (code != 0x2224AC) return emu::devices::ControlAnswer{ERROR_INVALID_FUNCTION, 0};
    const DWORD flags = 1u << 27;
    // Bit 27 lies in the fourth byte, which is copied although the answer claims only two. An item
    // that ignored the returned length would see the bit and estimate 3000 instead of 1000.
    std::memcpy(output.data(), &flags, std::min<size_t>(output.size(), 4));
    return emu::devices::ControlAnswer{ERROR_SUCCESS, 2};
  });
  SetSteps(kBalanced, 0, 2);
  SetGraphicsPlan(2);
  CChangeCPUSpeed item;
  EXPECT_EQ(item.GetSavedPower(), 1000u);
  // Nor does it pass for a turbo flag that is clear: step 0 with plan 2 is
  // state 0 only with flags that count.
  SetSteps(kBalanced, 0, 0);
  EXPECT_EQ(item.GetCurrentCPUSpeedState(), 2u);
}

TEST_F(ChangeCPUSpeed, SwitchesTheActiveSchemeToTheLowestStepAndBack) {
  SetSteps(kBalanced, 0, 1);
  CChangeCPUSpeed item;
  ASSERT_TRUE(item.IsCapable());
  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_EQ(Dword(kUserOriginal, u"ChangeCPUSpeedAC"), 0u);
  EXPECT_EQ(Dword(kUserOriginal, u"ChangeCPUSpeedDC"), 1u);
  SaveScheme(kBalanced);
  emu::powrprof::ClearCallLog();
  EXPECT_TRUE(item.Apply());
  EXPECT_EQ(Steps(kBalanced), std::make_pair(3u, 3u));
  // Windows puts changed values of the running scheme into effect when it is activated again; one
  // call covers both steps.
  EXPECT_EQ(Activations(), 1);
  emu::powrprof::ClearCallLog();
  EXPECT_TRUE(item.Restore());
  EXPECT_EQ(Steps(kBalanced), std::make_pair(0u, 1u));
  EXPECT_EQ(Activations(), 1);
}

TEST_F(ChangeCPUSpeed, TheRestoreGoesIntoTheSchemeSavedAtSwitchOnAndActivatesItOnlyWhenItRuns) {
  SetSteps(kBalanced, 1, 2);
  // The AC step differs from the 1 saved for the other scheme, so a restore written into the
  // running scheme would show.
  SetSteps(kPowerSaver, 2, 2);
  CChangeCPUSpeed item;
  ASSERT_TRUE(item.SaveOriginal());
  SaveScheme(kBalanced);
  ASSERT_TRUE(item.Apply());
  ASSERT_TRUE(emu::power::SetActiveScheme(emu::power::kPowerSaverScheme));
  emu::powrprof::ClearCallLog();
  EXPECT_TRUE(item.Restore());
  EXPECT_EQ(Steps(kBalanced), std::make_pair(1u, 2u));
  EXPECT_EQ(Steps(kPowerSaver), std::make_pair(2u, 2u));
  EXPECT_EQ(Activations(), 0);
  EXPECT_TRUE(IsActive(kPowerSaver));
}

TEST_F(ChangeCPUSpeed, ARestoreWithoutBothSavedStepsWritesNothingAndFails) {
  SetSteps(kBalanced, 3, 3);
  SaveScheme(kBalanced);
  CChangeCPUSpeed item;
  EXPECT_FALSE(item.Restore());
  // Only half of the pair is saved now. A restore that wrote what it had would turn the AC step
  // from 3 to 0.
  ASSERT_TRUE(emu::registry::SetDword(kUserOriginal, u"ChangeCPUSpeedAC", 0));
  EXPECT_FALSE(item.Restore());
  EXPECT_EQ(Steps(kBalanced), std::make_pair(3u, 3u));
}

TEST_F(ChangeCPUSpeed, ASaveThatCannotReadOrWriteTheStepsFails) {
  CChangeCPUSpeed item;
  emu::registry::FailKey(kUserOriginal, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(item.SaveOriginal());
  // The key failure lasts until it is cleared; left in place, it would also fail the next save and
  // hide the effect of the failed read.
  emu::registry::ClearFailures();

  // A step that cannot be read is not saved as step 0.
  emu::powrprof::FailNextCalls("PowerReadACValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(item.SaveOriginal());
  EXPECT_EQ(Dword(kUserOriginal, u"ChangeCPUSpeedAC"), std::nullopt);
}

TEST_F(ChangeCPUSpeed, NotEnabledItLeavesTheSchemeAlone) {
  SetSteps(kBalanced, 0, 0);
  ASSERT_TRUE(emu::registry::SetDword(other_items::kUserEbl, u"ChangeCPUSpeed", 0));
  CChangeCPUSpeed item;
  // Having nothing to do counts as success, so a disabled item does not report a failure.
  EXPECT_TRUE(item.Apply());
  EXPECT_EQ(Steps(kBalanced), std::make_pair(0u, 0u));
}

TEST_F(ChangeCPUSpeed, CapableWhereTheProcessorSettingsShowOrUnderTheNlsSwitch) {
  EXPECT_TRUE(CChangeCPUSpeed().IsCapable());
  for (bool nls : {false, true}) {
    SCOPED_TRACE(nls);
    notebook::Profile profile = notebook::ProfileNamed("hidden_processor_settings");
    profile.nlsSwitch = nls;
    Install(profile);
    EXPECT_EQ(CChangeCPUSpeed().IsCapable() != FALSE, nls);
  }
}

}  // namespace

// The brightness setting: steps over the scheme's brightness percentage, with
// the steps of the display's WMI levels.
#include <gtest/gtest.h>

#include <initializer_list>

#include "setting_fixture.h"
#include "settings/CBrightnessPowerSetting.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/WmiBrightnessLevels.h"
#include "win_powrprof.h"

namespace {

using emu::powrprof::Line;
using setting_fixture::G;

const GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;

// The WMI levels decide the changer whatever the firmware has answered
// earlier in this process.
class BrightnessSettingTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    SetLevels({0, 20, 40, 60, 80, 100});
  }
  void TearDown() override {
    ReplaceWmiBrightnessLevels(CUIntArray());
    SettingTest::TearDown();
  }
  static void SetLevels(std::initializer_list<UINT> levels) {
    CUIntArray list;
    for (UINT level : levels) list.Add(level);
    ReplaceWmiBrightnessLevels(list);
  }
  static void SetPercent(Line line, const GUID& setting, DWORD percent) {
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, kBalanced, GUID_VIDEO_SUBGROUP, setting, percent));
  }
  static DWORD Percent(Line line, const GUID& setting) { return Scheme(line, kBalanced, GUID_VIDEO_SUBGROUP, setting); }
};

TEST_F(BrightnessSettingTest, TheSchemesPercentageShowsAsItsStep) {
  CBrightnessPowerSetting brightness;
  brightness.SetScheme(G(kBalanced));
  ASSERT_EQ(brightness.GetItems().GetSize(), 6);
  struct Case {
    DWORD percent;
    UINT step;
  };
  for (const Case c : {Case{50, 2}, Case{100, 5}, Case{10, 0}, Case{0, 0}, Case{60, 3}}) {
    SCOPED_TRACE(c.percent);
    SetPercent(Line::Dc, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, c.percent);
    EXPECT_EQ(brightness.GetDcItem(), brightness.GetItems()[c.step]);
  }
  SetPercent(Line::Ac, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, 80);
  EXPECT_EQ(brightness.GetAcItem()->GetIndex(), 4u);
}

// A failed read must not pass for a real step 0.
TEST_F(BrightnessSettingTest, APercentageThatCannotBeReadGivesTheInvalidItem) {
  CBrightnessPowerSetting brightness;
  brightness.SetScheme(G(kBalanced));
  emu::powrprof::FailNextCalls("PowerReadACValueIndex", 1, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(brightness.GetAcItem(), CInvalidIndexItem::Shared());
}

TEST_F(BrightnessSettingTest, AStepPastTheItemsGivesTheInvalidItem) {
  SetLevels({0, 50, 100});
  CBrightnessPowerSetting brightness;
  brightness.SetScheme(G(kBalanced));
  // WMI reports more levels than when the setting was made.
  SetLevels({0, 20, 40, 60, 80, 100});
  SetPercent(Line::Dc, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, 90);
  EXPECT_EQ(brightness.GetDcItem(), CInvalidIndexItem::Shared());
}

TEST_F(BrightnessSettingTest, StepsAreWrittenAsTheChangersPercentage) {
  CBrightnessPowerSetting brightness;
  brightness.SetScheme(G(kBalanced));
  ASSERT_TRUE(brightness.WriteAcIndex(1));
  EXPECT_EQ(Percent(Line::Ac, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS), 20u);
  ASSERT_TRUE(brightness.WriteDcIndex(5));
  EXPECT_EQ(Percent(Line::Dc, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS), 100u);
  // A step past the list is refused, not written as the changer's last level.
  ASSERT_TRUE(brightness.WriteDcIndex(2));
  EXPECT_FALSE(brightness.WriteDcIndex(9));
  EXPECT_EQ(Percent(Line::Dc, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS), 40u);

  emu::powrprof::FailNextCalls("PowerWriteDCValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(brightness.WriteDcIndex(2));

  emu::powrprof::ClearCallLog();
  EXPECT_FALSE(brightness.WriteAcValue(40));
  EXPECT_FALSE(brightness.WriteDcValue(40));
  brightness.ApplyPending();
  EXPECT_TRUE(Calls("PowerWrite").empty());

  UINT step = 0;
  EXPECT_TRUE(brightness.FindIndexOfValue(50, &step));
  EXPECT_EQ(step, 2u);
}

TEST_F(BrightnessSettingTest, TheDimmedBrightnessIsItsOwnSetting) {
  CBrightnessPowerSetting dimmed(G(GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS));
  dimmed.SetScheme(G(kBalanced));
  ASSERT_TRUE(dimmed.WriteAcIndex(3));
  EXPECT_EQ(Percent(Line::Ac, GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS), 60u);
  EXPECT_EQ(Percent(Line::Ac, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS), 100u);
  EXPECT_TRUE(dimmed.IsAvailable());
  emu::powrprof::SetPolicyManaged(GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_DIM_BRIGHTNESS);
  EXPECT_FALSE(dimmed.CheckDcAccess());
}

}  // namespace

// Value settings: the number of the bound scheme in the item's unit, the
// detached setting's pending values, and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GuidTextAndMarkers.h"
#include "setting_fixture.h"
#include "settings/CDeepIdlePowerSetting.h"
#include "settings/CInvalidValueItem.h"
#include "settings/CRegularValuePowerSetting.h"
#include "win_powrprof.h"

namespace {

using emu::powrprof::Line;
using setting_fixture::G;

// Drives value settings, which hand out a single number instead of an item from a list. Tests
// plant seconds in the simulated scheme and read them through a setting in minutes, or write
// minutes and look at the seconds stored. A setting owns one item that successful reads and writes
// refill, so the order of calls decides what a held pointer shows.
const GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;
// Given as the setting's unit, this makes a stored 600 read as 10 and a written 15 store as 900.
constexpr UINT kMinutes = 1;
constexpr UINT kPlain = 0;

class ValueSettingTest : public setting_fixture::SettingTest {
 protected:
  static CRegularValuePowerSetting DisplayTimeout() {
    return CRegularValuePowerSetting(G(GUID_VIDEO_SUBGROUP), G(GUID_VIDEO_POWERDOWN_TIMEOUT), kMinutes);
  }
  static DWORD DisplaySeconds(Line line) {
    // Returns the raw number in the scheme, in seconds, without passing through the setting under
    // test.
    return Scheme(line, kBalanced, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT);
  }
  static void SetDisplaySeconds(Line line, DWORD seconds) {
    ASSERT_TRUE(
        emu::powrprof::SetSchemeValue(line, kBalanced, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT, seconds));
  }
};

TEST_F(ValueSettingTest, AMinutesSettingTakesAndGivesMinutesWhileTheSchemeKeepsSeconds) {
  CRegularValuePowerSetting timeout = DisplayTimeout();
  timeout.SetScheme(G(kBalanced));
  SetDisplaySeconds(Line::Ac, 600);
  // 600 / 60 = 10 on the way out; below, 15 * 60 = 900 and 2 * 60 = 120 on the way in.
  EXPECT_EQ(timeout.GetAcItem()->GetValue(), 10u);
  ASSERT_TRUE(timeout.WriteAcValue(15));
  EXPECT_EQ(DisplaySeconds(Line::Ac), 900u);
  ASSERT_TRUE(timeout.WriteDcValue(2));
  EXPECT_EQ(DisplaySeconds(Line::Dc), 120u);
}

TEST_F(ValueSettingTest, BothReadsShareTheOneItem) {
  CRegularValuePowerSetting timeout = DisplayTimeout();
  timeout.SetScheme(G(kBalanced));
  SetDisplaySeconds(Line::Dc, 300);
  SetDisplaySeconds(Line::Ac, 1200);
  CValueItem* dc = timeout.GetDcItem();
  EXPECT_EQ(dc->GetValue(), 5u);
  // Reading AC refills the item that dc points to: its 5 (300 seconds) becomes 20 (1200 seconds).
  // A caller that needs both lines must copy the first number before the second read.
  CValueItem* ac = timeout.GetAcItem();
  EXPECT_EQ(ac, dc);
  EXPECT_EQ(ac, timeout.GetValueItem());
  EXPECT_EQ(dc->GetValue(), 20u);
}

TEST_F(ValueSettingTest, AFailedReadGivesTheSharedInvalidItem) {
  CRegularValuePowerSetting timeout = DisplayTimeout();
  timeout.SetScheme(G(kBalanced));
  emu::powrprof::FailNextCalls("PowerReadDCValueIndex", 1, ERROR_FILE_NOT_FOUND);
  CValueItem* item = timeout.GetDcItem();
  // The failure is signalled by a different object, so callers have to use the returned pointer or
  // IsValid and not the setting's own item.
  EXPECT_EQ(item, CInvalidValueItem::Shared());
  EXPECT_FALSE(item->IsValid());

  // A write that fails still leaves the item holding the value given.
  emu::powrprof::FailNextCalls("PowerWriteDCValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(timeout.WriteDcValue(7));
  EXPECT_EQ(timeout.GetValueItem()->GetValue(), 7u);
  // With a policy on the setting the write reports success, unlike the access error just before.
  emu::powrprof::SetPolicyManaged(GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT);
  EXPECT_TRUE(timeout.WriteDcValue(8));
}

TEST_F(ValueSettingTest, WithoutTheLibraryReadsKeepTheValueAndEverythingSucceeds) {
  CRegularValuePowerSetting timeout = DisplayTimeout();
  timeout.SetScheme(G(kBalanced));
  // Puts 3 into the item while the library is still there. Later reads have nothing to fetch and
  // return the item with that 3.
  ASSERT_TRUE(timeout.WriteAcValue(3));
  emu::powrprof::RemoveLibrary();
  EXPECT_EQ(timeout.GetAcItem(), timeout.GetValueItem());
  EXPECT_EQ(timeout.GetAcItem()->GetValue(), 3u);
  EXPECT_TRUE(timeout.WriteDcValue(4));
  EXPECT_TRUE(timeout.IsAvailable());
  EXPECT_TRUE(timeout.CheckAcAccess());
  EXPECT_TRUE(timeout.CheckDcAccess());
}

TEST_F(ValueSettingTest, ADetachedSettingGivesItsPendingValuesInTheItemsUnit) {
  CRegularValuePowerSetting timeout = DisplayTimeout();
  timeout.SetScheme(MissingSchemeGuid());
  // Pending values are given in minutes and come back unconverted; the factor of 60 is applied
  // only when they are written to a scheme.
  timeout.SetPendingDc(5);
  timeout.SetPendingAc(12);
  // Cleared once for both halves of the test, so the write check below would also catch a write
  // made by CopyPendingTo.
  emu::powrprof::ClearCallLog();
  EXPECT_EQ(timeout.GetDcItem()->GetValue(), 5u);
  EXPECT_EQ(timeout.GetAcItem()->GetValue(), 12u);
  EXPECT_TRUE(Calls("PowerRead").empty());

  // The collected values reach a real scheme, AC first, as seconds.
  CRegularValuePowerSetting attached = DisplayTimeout();
  attached.SetScheme(G(kBalanced));
  timeout.CopyPendingTo(attached);
  attached.ApplyPending();
  EXPECT_EQ(Calls("PowerWrite"), (std::vector<std::string>{"PowerWriteACValueIndex", "PowerWriteDCValueIndex"}));
  // 12 * 60 = 720 for AC and 5 * 60 = 300 for DC.
  EXPECT_EQ(DisplaySeconds(Line::Ac), 720u);
  EXPECT_EQ(DisplaySeconds(Line::Dc), 300u);
}

TEST_F(ValueSettingTest, AvailabilityAndAccess) {
  CRegularValuePowerSetting brightness(G(GUID_VIDEO_SUBGROUP), G(GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS), kPlain);
  EXPECT_TRUE(brightness.IsAvailable());
  EXPECT_TRUE(brightness.CheckDcAccess());
  const std::u16string key = emu::powrprof::SettingKey(GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS);
  ASSERT_TRUE(emu::registry::SetDword(key, u"Attributes", ATTRIBUTE_HIDE));
  EXPECT_FALSE(brightness.IsAvailable());
  // Availability and access are separate answers: hiding the setting ends the first, and a policy
  // ends the second.
  emu::powrprof::SetPolicyManaged(GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS);
  EXPECT_FALSE(brightness.CheckAcAccess());

  // This test does not add the test setting to the catalog, so its GUID is unknown there and the
  // setting is not available.
  CRegularValuePowerSetting unknown(G(GUID_VIDEO_SUBGROUP), G(setting_fixture::kTestSetting), kPlain);
  EXPECT_FALSE(unknown.IsAvailable());
}

TEST_F(ValueSettingTest, DeepIdleIsNeverAvailable) {
  CDeepIdlePowerSetting deepIdle;
  EXPECT_FALSE(deepIdle.IsAvailable());
  deepIdle.SetScheme(G(kBalanced));
  // Being unavailable does not block writes. The 60 reaches the scheme unchanged, so this setting
  // does no minutes conversion.
  ASSERT_TRUE(deepIdle.WriteAcValue(60));
  EXPECT_EQ(Scheme(Line::Ac, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_GPU_DEEP_IDLE), 60u);
}

}  // namespace

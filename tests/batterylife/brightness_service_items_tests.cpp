// The minimum-brightness and background-service items against the default
// notebook's brightness, kernel-driver figures and dynamic-brightness service.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "batterylife/CMinBrightness.h"
#include "batterylife/CSuspendService.h"
#include "control/CKZTInfo.h"
#include "control/CreateBrightnessBackEnd.h"
#include "display_item_fixture.h"
#include "notebook/dbc_service.h"
#include "platform/CGuid.h"
#include "settings/CAdvancedSettings.h"

namespace {

using display_items::kBalanced;
using display_items::kBalancedText;
using display_items::kUserEbl;
using Codes = std::vector<DWORD>;

class MinBrightness : public display_items::DisplayItemTest {
 protected:
  // Builds new settings for each call, so the step is read from the scheme as it is now and not
  // from an object made before a change.
  static UINT Step(bool ac, const GUID& scheme = kBalanced) {
    CAdvancedSettings settings{CGuid(scheme)};
    CBrightnessPowerSetting& brightness = settings.GetDisplay()->m_brightness;
    return (ac ? brightness.GetAcItem() : brightness.GetDcItem())->GetIndex();
  }
  // A failed ASSERT leaves just this helper, and the calling test goes on with whatever steps are
  // set.
  static void SetSteps(UINT ac, UINT dc) {
    CAdvancedSettings settings{CGuid(kBalanced)};
    ASSERT_TRUE(settings.GetDisplay()->m_brightness.WriteAcIndex(ac));
    ASSERT_TRUE(settings.GetDisplay()->m_brightness.WriteDcIndex(dc));
  }
};

TEST_F(MinBrightness, TheLevelLivesInTheRegistry) {
  CMinBrightness item;
  ASSERT_TRUE(item.IsCapable());
  EXPECT_EQ(item.GetLevel(), 0u);
  ASSERT_TRUE(item.SetLevel(5));
  EXPECT_EQ(display_items::Dword(kUserEbl, CMinBrightness::kLevelValue), 5u);
  // Changed behind the item's back: the same object has to read the registry again instead of
  // keeping the 5.
  ASSERT_TRUE(emu::registry::SetDword(kUserEbl, CMinBrightness::kLevelValue, 3));
  EXPECT_EQ(item.GetLevel(), 3u);

}

TEST_F(MinBrightness, TheSavingComparesTheMinimumWithThePresentLevel) {
  struct Case {
    const char* name;
    // Bit 3 (0x008) decides whether there are figures: 0x30B and 0x008 contain it, 0x302 does not.
    DWORD capabilities;
    int offset;  // of the minimum from the present level
    int sign;    // +1 the figure between the two, -1 its negation, 0 nothing
  } cases[] = {
      {"minimum below", 0x30B, -3, +1},
      {"minimum above", 0x30B, +2, -1},
      {"equal", 0x30B, 0, 0},
      {"bit 3 alone gives figures", 0x008, -3, +1},
      {"no brightness figures", 0x302, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notebook::Profile profile = notebook::DefaultProfile();
    profile.kernelDriver.powerCapabilities = c.capabilities;
    Install(profile);
    SetSteps(4, 4);
    CKZTInfo& figures = CKZTInfo::GetInstance();
    // The instance is shared by all rows, so the capabilities of the newly installed profile have
    // to be read again.
    ASSERT_TRUE(figures.RefreshCapabilities());
    DWORD present = 0;
    ASSERT_TRUE(CreateBrightnessBackEnd()->GetLevel(&present));
    CMinBrightness item;
    const DWORD minimum = static_cast<DWORD>(static_cast<int>(present) + c.offset);
    item.StoreLevel(minimum);
    const DWORD figure = c.sign == 0 ? 0 : figures.GetBrightnessPowerDelta(std::min(present, minimum),
                                                                           std::max(present, minimum));
    // With a figure of 0 the positive and the negated result would be equal and the sign would go
    // unchecked.
    if (c.sign != 0) {
      ASSERT_NE(figure, 0u);
    }
    // A minimum above the present level costs power, which the unsigned result shows as a wrapped
    // negative: a figure of 200 would come back as 4294967096.
    EXPECT_EQ(item.GetSavedPower(), c.sign >= 0 ? figure : 0u - figure);
  }
}

TEST_F(MinBrightness, SetsTheMinimumForBothSourcesAndPutsTheStepsBack) {
  SetSteps(7, 6);
  ASSERT_TRUE(emu::registry::SetDword(kUserEbl, CMinBrightness::kLevelValue, 1));
  CMinBrightness item;
  Enable(item.GetValueName());
  // Names the scheme that the saved steps belong to; Restore writes them back into this one.
  RecordScheme(kBalancedText);
  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_EQ(Original(u"MinimizeDisplayBrightnessAC"), 7u);
  EXPECT_EQ(Original(u"MinimizeDisplayBrightnessDC"), 6u);

  ASSERT_TRUE(item.Apply());
  EXPECT_EQ(Step(true), 1u);
  EXPECT_EQ(Step(false), 1u);
  EXPECT_EQ(notebook::DbcServiceControls(), Codes{134});

  ASSERT_TRUE(item.Restore());
  EXPECT_EQ(Step(true), 7u);
  EXPECT_EQ(Step(false), 6u);
  // Apply sent 134 and Restore adds 150, so the service is told about both directions, once each.
  EXPECT_EQ(notebook::DbcServiceControls(), (Codes{134, 150}));
  EXPECT_FALSE(notebook::DbcService().batteryStretch);
}

TEST_F(MinBrightness, ARestoreWithoutSavedStepsWritesNone) {
  SetSteps(7, 6);
  CMinBrightness item;
  Enable(item.GetValueName());
  RecordScheme(kBalancedText);
  ASSERT_TRUE(emu::registry::SetDword(display_items::kUserOriginal, u"MinimizeDisplayBrightnessDC", 2));
  // Only the battery step was saved. Restore needs both, so it fails before writing and the step
  // stays at 6 instead of becoming the saved 2.
  EXPECT_FALSE(item.Restore());
  EXPECT_EQ(Step(true), 7u);
  EXPECT_EQ(Step(false), 6u);
}

TEST_F(MinBrightness, RestoresIntoTheRecordedSchemeWhileAnotherRuns) {
  SetSteps(7, 6);
  CMinBrightness item;
  Enable(item.GetValueName());
  RecordScheme(kBalancedText);
  ASSERT_TRUE(item.SaveOriginal());
  ASSERT_TRUE(item.Apply());
  ASSERT_TRUE(emu::power::SetActiveScheme(emu::power::kPowerSaverScheme));
  const UINT saverAc = Step(true, display_items::kPowerSaver);
  // Cleared after the scheme change above, so that the loop below judges just the calls made by
  // Restore, which must not switch the user's running scheme.
  emu::powrprof::ClearCallLog();
  ASSERT_TRUE(item.Restore());
  EXPECT_EQ(Step(true), 7u);
  EXPECT_EQ(Step(true, display_items::kPowerSaver), saverAc);
  for (const auto& call : emu::powrprof::CallLog()) EXPECT_NE(call.function, "PowerSetActiveScheme");
}

using SuspendService = display_items::DisplayItemTest;

TEST_F(SuspendService, SuspendsAndResumesTheService) {
  CSuspendService item;
  EXPECT_TRUE(item.IsCapable());
  EXPECT_EQ(item.GetSavedPower(), 100u);
  EXPECT_TRUE(item.SaveOriginal());
  // Saving succeeds without storing anything, as resuming the service needs no earlier value.
  EXPECT_FALSE(emu::registry::KeyExists(display_items::kUserOriginal));
  EXPECT_TRUE(item.Apply());
  EXPECT_TRUE(notebook::DbcServiceControls().empty()) << "not enabled";

  Enable(item.GetValueName());
  EXPECT_TRUE(item.Apply());
  EXPECT_TRUE(notebook::DbcService().suspended);
  EXPECT_TRUE(item.Restore());
  EXPECT_FALSE(notebook::DbcService().suspended);
  // The first Apply, made while the item was not enabled, left no trace here: 135 comes from the
  // second one and 151 from Restore.
  EXPECT_EQ(notebook::DbcServiceControls(), (Codes{135, 151}));

  notebook::Profile profile = notebook::DefaultProfile();
  profile.dbcService.installed = false;
  Install(profile);
  // Enabled, so that the success below comes from the handling of a missing service and not from
  // the early way out of a disabled item.
  Enable(item.GetValueName());
  EXPECT_TRUE(item.Apply());
  EXPECT_TRUE(item.Restore());
}

}  // namespace

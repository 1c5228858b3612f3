// The display-brightness items against the simulated machine: the operating
// system's brightness of a scheme wins over the stored texts, saves write it
// too, and the idle task's mapping suspends every change but Apply.
#include <gtest/gtest.h>

#include <memory>

#include "control/CZoltBrelixBrightness.h"
#include "emu/kernel.h"
#include "item_fixture.h"
#include "items/CZoltPseLCDBright.h"
#include "items/CZoltPseLCDBrightOS.h"
#include "notebook/firmware_library.h"
#include "win_powrprof.h"

namespace {

using emu::powrprof::Line;
using item_fixture::kBalanced;
using item_fixture::kBalancedText;

// Tests create this mapping by name in the simulated kernel and never write to it. Its existence
// alone suspends the changes.
constexpr char16_t kIdleTaskMapping[] = u"ZOLT_IDLE_TASK_PARAMS";

// The default notebook's firmware has levels 0 to 7: its steps are the eight
// brightness steps 30, 40, ... 100 %.
class BrightnessItem : public item_fixture::ItemTest {
 protected:
  void SetUp() override {
    // The base fixture has to install the machine first, since the back-end made next binds to the
    // notebook it finds installed.
    ItemTest::SetUp();
    // The back-end loads the firmware library of the installed notebook.
    subject = std::make_unique<CZoltPseLCDBright>(std::make_unique<CZoltBrelixBrightness>());
    // 7 matches the highest firmware level. Step n stands for 30 + 10 * n percent, so step 5 is 80
    // % and step 7 is 100 %.
    subject->SetSupported(7);
  }
  // Writes the system's setting directly, bypassing the item under test. A failed ASSERT here
  // leaves only this helper; the calling test runs on.
  static void SetOSPercent(Line line, DWORD percent) {
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, item_fixture::Guid(kBalancedText).Value(), GUID_VIDEO_SUBGROUP,
                                              GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS, percent));
  }
  static std::optional<DWORD> OSPercent(Line line) {
    return emu::powrprof::SchemeValue(line, item_fixture::Guid(kBalancedText).Value(), GUID_VIDEO_SUBGROUP,
                                      GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS);
  }
  static WORD FirmwareLevel() { return notebook::GetFirmwareState().brightness; }
  // Reads the whole state and changes one field, so the other firmware settings of the installed
  // notebook survive.
  static void SetFirmwareLevel(WORD level) {
    notebook::FirmwareState state = notebook::GetFirmwareState();
    state.brightness = level;
    notebook::SetFirmwareState(state);
  }

  // Held by pointer so that the parameterised suite below can swap in the derived class and keep
  // using the same helpers.
  std::unique_ptr<CZoltPseLCDBright> subject;
  CZoltPseLCDBright& item() { return *subject; }
};

TEST_F(BrightnessItem, SchemeReadAnswersTheSystemLevelAndRewritesTheTexts) {
  PutText(kBalanced, u"DISP_BRTNESS_AC", u"3");
  PutText(kBalanced, u"DISP_BRTNESS_DC", u"1");
  SetOSPercent(Line::Ac, 80);  // step 5
  // 45 % lies between step 1 (40 %) and step 2 (50 %). The tests expect the lower one.
  SetOSPercent(Line::Dc, 45);  // step 1
  EXPECT_EQ(item().ReadFromScheme(TRUE, kBalanced), 5);
  // The stored 3 gave way to the system's 80 %, which is step 5. A read therefore also writes to
  // the scheme's key.
  EXPECT_EQ(Text(kBalanced, u"DISP_BRTNESS_AC"), u"5");
  EXPECT_EQ(Text(kBalanced, u"DISP_BRTNESS_DC"), u"1");
  EXPECT_EQ(item().ReadFromScheme(FALSE, kBalanced), 1);
}

TEST_F(BrightnessItem, KeyReadFindsItsSchemeBySchemeID) {
  PutText(kBalanced, u"DISP_BRTNESS_AC", u"2");
  PutText(kBalanced, u"DISP_BRTNESS_DC", u"2");
  SetOSPercent(Line::Ac, 100);  // step 7
  SetOSPercent(Line::Dc, 60);   // step 3
  HKEY key = OpenMirror(kBalanced);
  // ReadFromKey gets no scheme index. It takes the index from the SchemeID value that the fixture
  // stored in the key, and so reaches the system's settings. Asking for the DC value alone brings
  // both texts up to date: AC goes from 2 to 7, DC from 2 to 3.
  EXPECT_EQ(item().ReadFromKey(key, FALSE), 3);
  RegCloseKey(key);
  EXPECT_EQ(Text(kBalanced, u"DISP_BRTNESS_AC"), u"7");
  EXPECT_EQ(Text(kBalanced, u"DISP_BRTNESS_DC"), u"3");
}

TEST_F(BrightnessItem, KeyOfAnIndexWithoutSchemeAnswersTheStoredValue) {
  const std::u16string orphan = std::u16string(item_fixture::kMirror) + u"\\11111111-2222-3333-4444-555555555555";
  // No scheme is mirrored under index 5, so there is no system brightness to win over the text and
  // the stored 4 is the answer.
  emu::registry::SetDword(orphan, u"SchemeID", 5);
  emu::registry::SetString(orphan, u"DISP_BRTNESS_AC", u"4");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          u"SOFTWARE\\Tavrin\\ZOLTV\\PowerSchemes\\11111111-2222-3333-4444-555555555555", 0,
                          KEY_READ | KEY_WOW64_32KEY, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(item().ReadFromKey(key, TRUE), 4);
  EXPECT_EQ(item().ReadFromKey(key, FALSE), 1);  // the DC default
  RegCloseKey(key);
}

TEST_F(BrightnessItem, SaveWritesTheTextsAndTheSystemPercentages) {
  HKEY key = OpenMirror(kBalanced, KEY_WRITE);
  // Level 6 becomes 30 + 60 = 90 % and level 2 becomes 50 %. The key is opened for writing because
  // the texts go through it, while the percentages go to the scheme named by the index.
  item().Save(key, kBalanced, 6, 2);
  RegCloseKey(key);
  EXPECT_EQ(Text(kBalanced, u"DISP_BRTNESS_AC"), u"6");
  EXPECT_EQ(Text(kBalanced, u"DISP_BRTNESS_DC"), u"2");
  EXPECT_EQ(OSPercent(Line::Ac), 90u);
  EXPECT_EQ(OSPercent(Line::Dc), 50u);
}

TEST_F(BrightnessItem, SaveWithoutKeyStillWritesTheSystemSetting) {
  // A null key skips the texts only. The two ends of the range are used here: level 0 is 30 %, not
  // 0 %, and level 7 is 100 %.
  item().Save(nullptr, kBalanced, 0, 7);
  EXPECT_FALSE(Text(kBalanced, u"DISP_BRTNESS_AC").has_value());
  EXPECT_EQ(OSPercent(Line::Ac), 30u);
  EXPECT_EQ(OSPercent(Line::Dc), 100u);
}

TEST_F(BrightnessItem, DeviceSideGoesThroughTheBackEnd) {
  SetFirmwareLevel(4);
  EXPECT_EQ(item().GetCurrent(TRUE), 4u);
  EXPECT_NE(item().SetCurrent(FALSE, 6), 0u);
  EXPECT_EQ(FirmwareLevel(), 6);
  SetOSPercent(Line::Ac, 40);  // step 1
  // No texts were stored, so level 1 can only come from the system's 40 %. The fixture starts on
  // line power, which selects the AC value.
  EXPECT_NE(item().ApplySchemeNow(kBalanced), 0u);
  EXPECT_EQ(FirmwareLevel(), 1);
}

TEST_F(BrightnessItem, IdleTaskMappingSuspendsEverythingButApply) {
  ASSERT_TRUE(emu::kernel::CreateMapping(kIdleTaskMapping, 16));
  SetFirmwareLevel(4);
  // The suspended calls answer 0 and leave the firmware at level 4. Apply below ignores the
  // mapping and, on line power, sets its first argument, 2.
  EXPECT_EQ(item().SetCurrent(TRUE, 6), 0u);
  EXPECT_EQ(item().ApplySchemeNow(kBalanced), 0u);
  EXPECT_EQ(item().ApplyScheme(kBalanced, FALSE), 0u);
  EXPECT_EQ(FirmwareLevel(), 4);
  EXPECT_NE(item().Apply(2, 3), 0u);
  EXPECT_EQ(FirmwareLevel(), 2);
}

TEST_F(BrightnessItem, OSClassIgnoresSchemeChangesWithTheCheck) {
  CZoltPseLCDBrightOS osItem(std::make_unique<CZoltBrelixBrightness>());
  osItem.SetSupported(7);
  SetFirmwareLevel(4);
  SetOSPercent(Line::Ac, 100);  // step 7
  // With the check, the OS class answers 1 yet sets nothing: the firmware stays at 4 although the
  // scheme's AC level is 7. Callers can't take this 1 as proof of a change.
  EXPECT_EQ(osItem.ApplyScheme(kBalanced, TRUE), 1u);
  EXPECT_EQ(FirmwareLevel(), 4);
  EXPECT_NE(osItem.ApplyScheme(kBalanced, FALSE), 0u);
  EXPECT_EQ(FirmwareLevel(), 7);
}

TEST_F(BrightnessItem, BaseClassWithTheCheckKeepsALevelChangedMeanwhile) {
  item_fixture::SetLinePower(false);
  SetOSPercent(Line::Ac, 100);  // the scheme's AC level 7
  SetOSPercent(Line::Dc, 50);   // DC level 2
  SetFirmwareLevel(5);
  // Even on battery the check compares the machine with the scheme's AC level. 5 is not 7, so the
  // level counts as changed by someone else: it is kept and the item is marked modified.
  EXPECT_EQ(item().ApplyScheme(kBalanced, TRUE), 0u);
  EXPECT_TRUE(item().IsModified());
  EXPECT_EQ(FirmwareLevel(), 5);
  SetFirmwareLevel(7);
  // Now the firmware shows the AC level 7, so nothing was changed meanwhile and the DC level 2 may
  // be applied.
  EXPECT_NE(item().ApplyScheme(kBalanced, TRUE), 0u);
  EXPECT_EQ(FirmwareLevel(), 2);
}

class BothBrightnessClasses : public BrightnessItem, public testing::WithParamInterface<bool> {};

TEST_P(BothBrightnessClasses, ApplyOnBatteryTakesTheDcLevel) {
  // Replaces the item that SetUp made; false selects the base class and true the OS class, which
  // must agree on Apply.
  subject =
      GetParam() ? std::make_unique<CZoltPseLCDBrightOS>(std::make_unique<CZoltBrelixBrightness>())
                 : std::make_unique<CZoltPseLCDBright>(std::make_unique<CZoltBrelixBrightness>());
  item_fixture::SetLinePower(false);
  subject->Apply(4, 2);
  EXPECT_EQ(FirmwareLevel(), 2);
  item_fixture::SetLinePower(true);
  subject->Apply(4, 2);
  EXPECT_EQ(FirmwareLevel(), 4);
}

INSTANTIATE_TEST_SUITE_P(Classes, BothBrightnessClasses, testing::Bool());

}  // namespace

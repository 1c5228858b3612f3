/*
 * Drives the keyboard backlight item against an emulated notebook whose firmware state the tests
 * read and set directly. The usual path is SaveOriginal, which stores the level in the registry,
 * then Apply, which sets it to 0, then Restore, which writes the stored level back. The other
 * tests break one link of that path: no stored level, a failing firmware call, or a machine
 * without backlight control.
 */
#include <gtest/gtest.h>

#include "batterylife/CKeyboardBacklight.h"
#include "ebl_item_fixture.h"
#include "notebook/firmware_library.h"
#include "notebook/named_profiles.h"

namespace {

using ebl_item_fixture::kOriginal;
using ebl_item_fixture::OriginalDword;

// Reads the whole state before writing it back, so the other firmware fields keep their values.
void SetKeyboard(BYTE backlight, BYTE light) {
  notebook::FirmwareState state = notebook::GetFirmwareState();
  state.keyboardBacklight = backlight;
  state.keyboardLight = light;
  notebook::SetFirmwareState(state);
}

class KeyboardBacklight : public ebl_item_fixture::EblItemTest {};

TEST_F(KeyboardBacklight, OffWhileTheModeIsOnAndTheSavedLevelBackAfter) {
  struct Case {
    BYTE level;
    DWORD saving;
    BYTE lightMeanwhile;  // the keyboard light as the user left it before the switch-off
    BYTE lightAfter;
  };
  const Case cases[] = {
      {2, 1000, 0, 0},
      {2, 1000, 1, 0},  // the light goes off before the backlight comes back
      {1, 450, 0, 0},
      {0, 0, 1, 1},     // nothing comes back, so the light is left alone
      {3, 0, 0, 0},     // a level the figures do not know saves nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << int(c.level) << ", light " << int(c.lightMeanwhile));
    // Each row starts on a fresh machine, so no saved level or light carries over from the row
    // before.
    Reinstall(notebook::DefaultProfile());
    SetKeyboard(c.level, 0);
    CKeyboardBacklight item;
    EXPECT_TRUE(item.IsCapable());
    ASSERT_TRUE(item.SetEnabled(1));
    EXPECT_EQ(item.GetSavedPower(), c.saving);
    ASSERT_TRUE(item.SaveOriginal());
    EXPECT_EQ(OriginalDword(u"KeyboardBacklight"), c.level);
    EXPECT_TRUE(item.Apply());
    EXPECT_EQ(notebook::GetFirmwareState().keyboardBacklight, 0);
    // Plays the user between switch-on and switch-off. The backlight stays 0 as Apply left it;
    // just the light varies.
    SetKeyboard(0, c.lightMeanwhile);
    EXPECT_TRUE(item.Restore());
    EXPECT_EQ(notebook::GetFirmwareState().keyboardBacklight, c.level);
    EXPECT_EQ(notebook::GetFirmwareState().keyboardLight, c.lightAfter);
  }
}

TEST_F(KeyboardBacklight, OnlyTheSavedValuesLowByteIsALevel) {
  CKeyboardBacklight item;
  // 258 is 0x102, so its low byte is 2, and that is the level Restore must set.
  ASSERT_TRUE(emu::registry::SetDword(kOriginal, u"KeyboardBacklight", 258));
  SetKeyboard(0, 0);
  EXPECT_TRUE(item.Restore());
  EXPECT_EQ(notebook::GetFirmwareState().keyboardBacklight, 2);
}

TEST_F(KeyboardBacklight, NothingUnreadIsSavedOrSet) {
  CKeyboardBacklight item;
  ASSERT_TRUE(item.SetEnabled(1));
  // No saved level: the backlight is left as it is.
  EXPECT_FALSE(item.Restore());
  EXPECT_EQ(notebook::GetFirmwareState().keyboardBacklight, 2);
  // The level alone would not prove this: writing 2 over 2 looks the same, so the setter's calls
  // are counted too.
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetKeyboardBacklightControl"), 0u);

  // A level the firmware did not answer is not saved as "off".
  notebook::FailFirmwareCalls("SM_GetKeyboardBacklightControl", 1);
  EXPECT_FALSE(item.SaveOriginal());
  EXPECT_EQ(OriginalDword(u"KeyboardBacklight"), std::nullopt);
}

TEST_F(KeyboardBacklight, FirmwareFailuresStillReportSuccess) {
  CKeyboardBacklight item;
  ASSERT_TRUE(item.SetEnabled(1));
  ASSERT_TRUE(item.SaveOriginal());
  // One failure is armed, so the first Apply leaves level 2 yet returns TRUE, and the second
  // reaches the firmware and sets 0.
  notebook::FailFirmwareCalls("SM_SetKeyboardBacklightControl", 1);
  EXPECT_TRUE(item.Apply());
  EXPECT_EQ(notebook::GetFirmwareState().keyboardBacklight, 2);
  EXPECT_TRUE(item.Apply());
  EXPECT_EQ(notebook::GetFirmwareState().keyboardBacklight, 0);
}

TEST_F(KeyboardBacklight, NotCapableWithoutBacklightControlUnlessNls) {
  Reinstall(notebook::ProfileNamed("no_keyboard_backlight"));
  CKeyboardBacklight item;
  EXPECT_FALSE(item.IsCapable());
  EXPECT_FALSE(item.SetEnabled(1));
  EXPECT_EQ(item.IsEnabled(), 0u);

  Reinstall(notebook::ProfileNamed("no_firmware_library"));
  CKeyboardBacklight withoutLibrary;
  EXPECT_FALSE(withoutLibrary.IsCapable());
  EXPECT_EQ(withoutLibrary.GetSavedPower(), 0u);
  EXPECT_FALSE(withoutLibrary.SaveOriginal());
  // Set last, because the switch makes the item capable even with no library to call.
  emu::registry::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS", u"", u"1");
  EXPECT_TRUE(withoutLibrary.IsCapable());
}

}  // namespace

// The whole mode on and off with the desktop, radio and keyboard-backlight
// items enabled: each change is made, and undone exactly.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "batterylife/CExtremeBatteryLife.h"
#include "ebl_item_fixture.h"
#include "emu/clock.h"
#include "emu/files.h"
#include "emu/power.h"
#include "emu/user.h"
#include "notebook/desktop.h"
#include "notebook/firmware_library.h"
#include "notebook/named_profiles.h"
#include "notebook/radio_tool.h"
#include "notebook/state_keys.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdvancedSettings.h"

namespace {

constexpr char16_t kBalanced[] = u"381B4222-F694-41F0-9685-FF5BB260DF2E";

// What a person sees of these parts, and the whole registry less the mode's own records.
std::string Parts() {
  std::string text;
  for (const notebook::StateKey& key : notebook::StateKeys())
    if (key.key.rfind("radio.", 0) == 0 || key.key.rfind("desktop.", 0) == 0 ||
        key.key == "firmware.keyboard_backlight" || key.key == "firmware.keyboard_light")
      text += key.key + " = " + key.get() + "\n";
  return text + (emu::files::Exists(notebook::SlideShowFile()) ? "slide show file\n" : "no slide show file\n");
}

// The slide-show setting of the running scheme, AC then DC.
std::pair<UINT, UINT> SlideShow() {
  CAdvancedSettings settings(NoGuid());
  settings.LoadActiveScheme();
  CRegularIndexPowerSetting& slideShow = settings.GetDesktop()->m_slideShow;
  return {slideShow.GetAcItem()->GetIndex(), slideShow.GetDcItem()->GetIndex()};
}

bool IsSchemeSettingKey(const std::u16string& line) {
  const std::u16string schemes = u"Control\\Power\\User\\PowerSchemes\\";
  const size_t at = line.find(schemes);
  // A scheme's own key holds its name; the keys below it hold the values written
  // into it, which stay written (as the values they were) after a restore.
  return at != std::u16string::npos && line.find(u'\\', at + schemes.size()) != std::u16string::npos;
}

std::u16string Registry() {
  std::u16string text = emu::registry::ExportRegText();
  // The mode's own records (its state, Original and Result) change by design.
  std::u16string kept;
  bool skipping = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line[0] == u'[')
      skipping = line.find(u"ExtremeBatteryLife") != std::u16string::npos || IsSchemeSettingKey(line);
    if (!skipping) kept += line + u"\n";
    start = end + 1;
  }
  return kept;
}

class DesktopRadioKeyboardMode : public ebl_item_fixture::EblItemTest {
 protected:
  void SetUp() override {
    emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
    notebook::Install(notebook::ProfileNamed("battery_life"));
    emu::power::SetActiveScheme(kBalanced);
  }
};

TEST_F(DesktopRadioKeyboardMode, OnChangesEveryPartAndOffPutsEachBack) {
  CExtremeBatteryLife mode;
  for (INT_PTR g = 0; g < mode.GetGroupCount(); ++g) {
    CExtremeBatteryLifeGroup* group = mode.GetGroup(g);
    for (INT_PTR i = 0; i < group->GetItemCount(); ++i) group->GetItem(i)->SetEnabled(1);
  }
  const std::string before = Parts();
  const auto slideShow = SlideShow();
  const std::u16string registry = Registry();

  ASSERT_EQ(mode.Switch(1), 1u);
  EXPECT_EQ(SlideShow(), (std::pair<UINT, UINT>{1, 1}));
  EXPECT_EQ(Parts(),
            "desktop.background = 0x000000\n"
            "desktop.sidebar_visible = 0\n"
            "desktop.wallpaper = \n"
            "firmware.keyboard_backlight = 0\n"
            "firmware.keyboard_light = 0\n"
            "radio.bluetooth = 0\n"
            "radio.uwb = 0\n"
            "radio.wimax = 0\n"
            "radio.wireless_lan = 0\n"
            "radio.wireless_wan = 0\n"
            "no slide show file\n");

  ASSERT_EQ(mode.Switch(0), 1u);
  EXPECT_EQ(Parts(), before);
  EXPECT_EQ(SlideShow(), slideShow);
  EXPECT_TRUE(Registry() == registry) << "the registry differs from what it was before the switch-on";
}

}  // namespace

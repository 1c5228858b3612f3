// The display group's items together: a switch-on changes the running
// scheme and the panel, and the switch-off puts every value back.
#include <gtest/gtest.h>

#include "batterylife/CDisplaySettings.h"
#include "display_item_fixture.h"
#include "emu/power.h"
#include "emu/user.h"

namespace {

using display_items::kBalanced;
using emu::powrprof::Line;

using DisplayGroup = display_items::DisplayItemTest;

// Compares an export of the whole power-scheme key and the full display mode, so a value that any
// item leaves behind shows up, even one not named here.
TEST_F(DisplayGroup, SwitchingOnAndOffLeavesTheSchemesAndThePanelAsTheyWere) {
  // Starts at 600 seconds, well away from the 30 that the switch-on writes, so that both the
  // change and its undoing are visible.
  SetScheme(Line::Dc, kBalanced, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT, 600);
  for (const char16_t* name : {u"MinimizeRefreshRate", u"MinimizeDisplayBrightness", u"TurnoffDisplay",
                               u"ChangeColorDepth", u"DisablePerformanceGfx", u"DisableDiscreteGpu"}) {
    Enable(name);
  }
  RecordScheme(display_items::kBalancedText);
  // Taken after the test's own scheme change and before the switch-on; any earlier, and the 600
  // would count as a difference.
  const std::u16string schemes = emu::registry::ExportRegText(emu::power::kPowerSchemesKey);
  const emu::user::DisplayMode panel = emu::user::CurrentMode();

  CDisplaySettings group;
  ASSERT_TRUE(group.IsCapable());
  ASSERT_TRUE(group.Switch(TRUE, FALSE));
  EXPECT_EQ(Scheme(Line::Dc, kBalanced, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT), 30u);
  EXPECT_EQ(emu::user::CurrentMode().bitsPerPel, 16u);
  EXPECT_EQ(emu::user::CurrentMode().frequency, panel.frequency) << "the refresh-rate item is never capable";
  // Guards the comparison after the switch-off: had nothing changed here, equal exports would
  // prove nothing.
  EXPECT_NE(emu::registry::ExportRegText(emu::power::kPowerSchemesKey), schemes);

  ASSERT_TRUE(group.Switch(FALSE, FALSE));
  EXPECT_EQ(emu::registry::ExportRegText(emu::power::kPowerSchemesKey), schemes);
  EXPECT_EQ(emu::user::CurrentMode(), panel);
}

}  // namespace

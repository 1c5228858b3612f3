// The default notebook, with the registry values the battery-life items keep
// and the schemes they change at hand.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "emu/clock.h"
#include "emu/machine.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "battery_life_registry.h"
#include "emu/registry.h"
#include "notebook/notebook.h"
#include "notebook/profile.h"
#include "windows.h"

namespace display_items {

using battery_life_registry::Dword;
using battery_life_registry::kUserEbl;
using battery_life_registry::kUserOriginal;
using battery_life_registry::kUserResult;
// This is the braced text of the same GUID as kBalanced, so a scheme recorded as text and a value
// read through the GUID concern one scheme. The two must change together.
inline constexpr char16_t kBalancedText[] = u"{381B4222-F694-41F0-9685-FF5BB260DF2E}";
inline constexpr GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;
inline constexpr GUID kPowerSaver = GUID_MAX_POWER_SAVINGS;

class DisplayItemTest : public testing::Test {
 protected:
  void SetUp() override { Install(notebook::DefaultProfile()); }
  static void Install(const notebook::Profile& profile) {
    // The reset comes first because the clock and the profile belong to the machine it leaves
    // behind. A test may call this again halfway through to go on with another notebook.
    emu::ResetMachine();
    // SYSTEMTIME puts the weekday before the day of the month, so 4 is Thursday and 31 the day.
    // With virtual time, waits cost no real time and can be measured exactly.
    emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
    notebook::Install(profile);
  }
  // A failing ASSERT_TRUE in a helper leaves only the helper. The calling test is marked failed
  // but runs on.
  static void Enable(std::u16string_view name) { ASSERT_TRUE(emu::registry::SetDword(kUserEbl, name, 1)); }
  // The scheme the mode recorded at switch-on.
  static void RecordScheme(std::u16string_view text) { ASSERT_TRUE(emu::registry::SetString(kUserOriginal, u"", text)); }
  static std::optional<DWORD> Original(std::u16string_view name) { return Dword(kUserOriginal, name); }
  static std::optional<DWORD> Scheme(emu::powrprof::Line line, const GUID& scheme, const GUID& subgroup,
                                     const GUID& setting) {
    return emu::powrprof::SchemeValue(line, scheme, subgroup, setting);
  }
  static void SetScheme(emu::powrprof::Line line, const GUID& scheme, const GUID& subgroup, const GUID& setting,
                        DWORD value) {
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, scheme, subgroup, setting, value));
  }
};

}  // namespace display_items

// The battery-life items as zoltctl shows them, and an item's enable value
// written as the settings page writes it, on fake items.
#include <gtest/gtest.h>

#include <string>

#include "batterylife/CExtremeBatteryLife.h"
#include "batterylife/battery_life_fakes.h"
#include "driver/BatteryLifeReport.h"
#include "emu/registry.h"
#include "notebook_host.h"

namespace {

using battery_life_fakes::FakeGroup;
using battery_life_fakes::FakeItem;
using battery_life_fakes::kUserKey;
using battery_life_fakes::kUserOriginalKey;
using notebook_host::RegistryDword;

class ModeWithFakes : public CExtremeBatteryLife {
 public:
  ModeWithFakes() { m_groupList.Add(&fakes); }
  FakeGroup fakes;
};

TEST(BatteryLifeReport, EveryItemWithItsStateAndWhatWasSaved) {
  ModeWithFakes mode;
  FakeItem& saver = mode.fakes.Add(u"Saver", 0);
  saver.power = 150;
  saver.Enable(1);
  saver.PrimeResult(kEblResultApplied);
  mode.fakes.Add(u"Absent", 1).capable = false;
  emu::registry::SetDword(kUserOriginalKey, u"Saver", 600);
  emu::registry::SetString(kUserOriginalKey, u"", u"{381B4222-F694-41F0-9685-FF5BB260DF2E}");

  const std::string text = DescribeBatteryLifeItems(mode);
  EXPECT_NE(text.find("desktop: no items\n"), std::string::npos) << text;
  EXPECT_NE(text.find("group Saver: capable 1, enabled 1, estimable 1, result 2, saved power 150\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("group Absent: capable 0, enabled 0, estimable 1, result 0, saved power 0\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("saved under Original:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Saver = 600\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  (scheme) = \"{381B4222-F694-41F0-9685-FF5BB260DF2E}\"\n"), std::string::npos) << text;
}

TEST(BatteryLifeReport, TheSettingsPageWritesOnlyTheEnableValueOfACapableItem) {
  ModeWithFakes mode;
  mode.fakes.Add(u"Saver", 0);
  mode.fakes.Add(u"Absent", 1).capable = false;
  EXPECT_EQ(EnableBatteryLifeItem(mode, u"Saver", 1), ItemEnableResult::Written);
  EXPECT_EQ(RegistryDword(kUserKey, u"Saver"), 1u);
  EXPECT_EQ(EnableBatteryLifeItem(mode, u"Absent", 1), ItemEnableResult::NotCapable);
  EXPECT_EQ(RegistryDword(kUserKey, u"Absent"), std::nullopt);
  EXPECT_EQ(EnableBatteryLifeItem(mode, u"saver", 1), ItemEnableResult::NoSuchItem);
  EXPECT_EQ(EnableBatteryLifeItem(mode, nullptr, 1), ItemEnableResult::NoSuchItem);
}

}  // namespace

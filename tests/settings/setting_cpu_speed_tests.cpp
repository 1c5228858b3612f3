// The processor-speed setting: four steps over the scheme's minimum and
// maximum processor states.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "setting_fixture.h"
#include "settings/CCpuSpeedChangerPattern1.h"
#include "settings/CCpuSpeedChangerPattern2.h"
#include "settings/CCpuSpeedPowerSetting.h"
#include "settings/CInvalidIndexItem.h"
#include "win_powrprof.h"

namespace {

using emu::powrprof::Line;
using setting_fixture::G;
using setting_fixture::Str;

const GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;

class CpuSpeedSettingTest : public setting_fixture::SettingTest {
 protected:
  static std::unique_ptr<CCpuSpeedPowerSetting> Make(int pattern) {
    std::unique_ptr<CCpuSpeedChanger> changer;
    if (pattern == 1) {
      changer = std::make_unique<CCpuSpeedChangerPattern1>();
    } else {
      changer = std::make_unique<CCpuSpeedChangerPattern2>();
    }
    auto setting = std::make_unique<CCpuSpeedPowerSetting>(std::move(changer));
    setting->SetScheme(G(kBalanced));
    return setting;
  }
  static void SetStates(Line line, DWORD minimum, DWORD maximum) {
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, kBalanced, GUID_PROCESSOR_SETTINGS_SUBGROUP,
                                              GUID_PROCESSOR_THROTTLE_MINIMUM, minimum));
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, kBalanced, GUID_PROCESSOR_SETTINGS_SUBGROUP,
                                              GUID_PROCESSOR_THROTTLE_MAXIMUM, maximum));
  }
  static std::pair<DWORD, DWORD> States(Line line) {
    return {Scheme(line, kBalanced, GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MINIMUM),
            Scheme(line, kBalanced, GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MAXIMUM)};
  }
};

TEST_F(CpuSpeedSettingTest, TheSchemesStatesShowAsSteps) {
  UseResourceTexts();
  struct Case {
    int pattern;
    DWORD minimum, maximum;
    UINT step;
  };
  const Case cases[] = {{1, 33, 50, 2}, {1, 5, 33, 3},  {1, 100, 100, 0}, {1, 20, 80, 2},
                        {2, 5, 5, 3},   {2, 5, 100, 1}, {2, 20, 80, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << ": " << c.minimum << "/" << c.maximum);
    auto setting = Make(c.pattern);
    SetStates(Line::Dc, c.minimum, c.maximum);
    SetStates(Line::Ac, 100, 100);
    EXPECT_EQ(setting->GetDcItem(), setting->GetItems()[c.step]);
    EXPECT_EQ(setting->GetAcItem()->GetIndex(), 0u);
  }
  EXPECT_EQ(Str(Make(1)->GetItems()[3]->GetName()), u"Battery saving");
}

TEST_F(CpuSpeedSettingTest, StepsAreWrittenAsTheirPairOfStates) {
  struct Case {
    int pattern;
    UINT step;
    DWORD minimum, maximum;
  };
  const Case cases[] = {{1, 3, 5, 33}, {1, 2, 33, 50}, {2, 2, 5, 50}, {2, 3, 5, 5}, {2, 0, 100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " step " << c.step);
    auto setting = Make(c.pattern);
    ASSERT_TRUE(setting->WriteAcIndex(c.step));
    EXPECT_EQ(States(Line::Ac), std::make_pair(c.minimum, c.maximum));
    SetStates(Line::Dc, 1, 1);
    ASSERT_TRUE(setting->WriteDcIndex(c.step));
    EXPECT_EQ(States(Line::Dc), std::make_pair(c.minimum, c.maximum));
  }
}

// A failed read must not pass for a real step 2.
TEST_F(CpuSpeedSettingTest, AStateThatCannotBeReadGivesTheInvalidItem) {
  auto setting = Make(1);
  SetStates(Line::Dc, 33, 50);
  ASSERT_EQ(setting->GetDcItem(), setting->GetItems()[2]);
  emu::powrprof::FailNextCalls("PowerReadDCValueIndex", 1, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(setting->GetDcItem(), CInvalidIndexItem::Shared());

  // The minimum reads; the maximum is gone from the system.
  ASSERT_TRUE(emu::registry::DeleteKeyTree(
      emu::powrprof::SettingKey(GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MAXIMUM)));
  ASSERT_TRUE(emu::registry::DeleteKeyTree(
      emu::powrprof::SchemeSettingKey(kBalanced, GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MAXIMUM)));
  EXPECT_EQ(setting->GetDcItem(), CInvalidIndexItem::Shared());
}

TEST_F(CpuSpeedSettingTest, AWriteThatFailsOnTheMinimumLeavesTheMaximum) {
  auto setting = Make(1);
  SetStates(Line::Ac, 100, 100);
  emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 1, ERROR_ACCESS_DENIED);
  emu::powrprof::ClearCallLog();
  EXPECT_FALSE(setting->WriteAcIndex(3));
  EXPECT_EQ(Calls("PowerWrite").size(), 1u);
  EXPECT_EQ(States(Line::Ac), std::make_pair(DWORD{100}, DWORD{100}));

  emu::powrprof::ClearCallLog();
  EXPECT_FALSE(setting->WriteAcIndex(4));
  EXPECT_FALSE(setting->WriteDcValue(1));
  EXPECT_FALSE(setting->WriteAcValue(1));
  setting->SetPendingAc(1);
  setting->ApplyPending();
  EXPECT_TRUE(Calls("PowerWrite").empty());

  UINT index = 9;
  EXPECT_TRUE(setting->FindIndexOfValue(3, &index));
  EXPECT_EQ(index, 3u);
  EXPECT_FALSE(setting->FindIndexOfValue(4, &index));
}

TEST_F(CpuSpeedSettingTest, AvailableAndChangeableOnlyWithBothStates) {
  auto setting = Make(2);
  EXPECT_TRUE(setting->IsAvailable());
  EXPECT_TRUE(setting->CheckDcAccess());
  emu::powrprof::SetPolicyManaged(GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MINIMUM);
  emu::powrprof::ClearCallLog();
  EXPECT_FALSE(setting->CheckAcAccess());
  EXPECT_EQ(Calls("PowerSettingAccessCheck").size(), 1u);
  ASSERT_TRUE(emu::registry::SetDword(
      emu::powrprof::SettingKey(GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MAXIMUM), u"Attributes",
      ATTRIBUTE_HIDE));
  EXPECT_FALSE(setting->IsAvailable());
}

}  // namespace

// The buttons-and-lid group: the button and lid actions from and to the
// global policy record.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CPowerButtonAndLid.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::Filled;
using group_fixture::kBalanced;
using group_fixture::OnlyTouched;
using group_fixture::SetBalanced;
using setting_fixture::G;

// The catalog's action choices: possible value i has the value i.
constexpr DWORD kDoNothing = 0;
constexpr DWORD kSleep = 1;
constexpr DWORD kHibernate = 2;
constexpr DWORD kShutDown = 3;
constexpr DWORD kRapidResume = 0x10000000;

POWER_ACTION Action(DWORD value) { return static_cast<POWER_ACTION>(value); }

// Choices the default catalog lacks, with the index each one got.
struct ExtraChoices {
  ULONG powerButtonEight;
  ULONG sleepButtonSix;
  ULONG powerButtonSix;
  ULONG lidRapidResume;
};

class ButtonsGroupTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    m_extra.powerButtonEight = Add(GUID_POWERBUTTON_ACTION, u"Unknown", 8);
    m_extra.powerButtonSix = Add(GUID_POWERBUTTON_ACTION, u"Turn off", 6);
    m_extra.sleepButtonSix = Add(GUID_SLEEPBUTTON_ACTION, u"Turn off", 6);
    m_extra.lidRapidResume = Add(GUID_LIDCLOSE_ACTION, u"Rapid Resume", kRapidResume);
    m_group.emplace();
    m_group->SetScheme(G(kBalanced));
  }
  static ULONG Add(const GUID& setting, const char16_t* name, DWORD value) {
    const std::optional<ULONG> index = emu::powrprof::AddPossibleValue(GUID_SYSTEM_BUTTON_SUBGROUP, setting, name, value);
    EXPECT_TRUE(index.has_value());
    return index.value_or(0);
  }
  static void SetIndex(Line line, const GUID& setting, DWORD index) {
    SetBalanced(line, GUID_SYSTEM_BUTTON_SUBGROUP, setting, index);
  }
  static DWORD Index(Line line, const GUID& setting) { return Balanced(line, GUID_SYSTEM_BUTTON_SUBGROUP, setting); }

  ExtraChoices m_extra{};
  std::optional<CPowerButtonAndLid> m_group;
};

struct ActionFields {
  const char* name;
  const GUID* setting;
  POWER_ACTION_POLICY GLOBAL_USER_POWER_POLICY::*ac;
  POWER_ACTION_POLICY GLOBAL_USER_POWER_POLICY::*dc;
};
const ActionFields kPowerButton{"power button", &GUID_POWERBUTTON_ACTION, &GLOBAL_USER_POWER_POLICY::PowerButtonAc,
                                &GLOBAL_USER_POWER_POLICY::PowerButtonDc};
const ActionFields kSleepButton{"sleep button", &GUID_SLEEPBUTTON_ACTION, &GLOBAL_USER_POWER_POLICY::SleepButtonAc,
                                &GLOBAL_USER_POWER_POLICY::SleepButtonDc};
const ActionFields kLid{"lid", &GUID_LIDCLOSE_ACTION, &GLOBAL_USER_POWER_POLICY::LidCloseAc,
                        &GLOBAL_USER_POWER_POLICY::LidCloseDc};

constexpr size_t kActionFieldOffsets[] = {
    offsetof(GLOBAL_USER_POWER_POLICY, PowerButtonAc.Action), offsetof(GLOBAL_USER_POWER_POLICY, PowerButtonDc.Action),
    offsetof(GLOBAL_USER_POWER_POLICY, SleepButtonAc.Action), offsetof(GLOBAL_USER_POWER_POLICY, SleepButtonDc.Action),
    offsetof(GLOBAL_USER_POWER_POLICY, LidCloseAc.Action),    offsetof(GLOBAL_USER_POWER_POLICY, LidCloseDc.Action)};

bool OnlyActionsTouched(const GLOBAL_USER_POWER_POLICY& policy) {
  return OnlyTouched(policy, {{kActionFieldOffsets[0], 4},
                              {kActionFieldOffsets[1], 4},
                              {kActionFieldOffsets[2], 4},
                              {kActionFieldOffsets[3], 4},
                              {kActionFieldOffsets[4], 4},
                              {kActionFieldOffsets[5], 4}});
}

TEST_F(ButtonsGroupTest, OneSourcesActionFillsBothFieldsOfEachButton) {
  struct Case {
    const ActionFields* fields;
    Line line;
    // The scheme's index of the setting; the value of the item it names.
    DWORD index;
    DWORD action;
  };
  const Case cases[] = {
      {&kPowerButton, Line::Ac, kHibernate, kHibernate},
      {&kPowerButton, Line::Dc, kShutDown, kShutDown},
      {&kPowerButton, Line::Ac, m_extra.powerButtonSix, 6},
      {&kPowerButton, Line::Dc, m_extra.powerButtonEight, 0},
      {&kSleepButton, Line::Ac, kSleep, kSleep},
      {&kSleepButton, Line::Dc, kDoNothing, kDoNothing},
      {&kLid, Line::Ac, kShutDown, kShutDown},
      {&kLid, Line::Dc, m_extra.lidRapidResume, kRapidResume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fields->name << (c.line == Line::Ac ? " AC" : " DC") << " index "
                                    << c.index);
    // Every setting's other source holds another action, which must not show.
    for (const ActionFields* fields : {&kPowerButton, &kSleepButton, &kLid}) {
      SetIndex(Line::Ac, *fields->setting, kSleep);
      SetIndex(Line::Dc, *fields->setting, kSleep);
    }
    SetIndex(c.line, *c.fields->setting, c.index);
    const Line other = c.line == Line::Ac ? Line::Dc : Line::Ac;
    SetIndex(other, *c.fields->setting, kHibernate);

    GLOBAL_USER_POWER_POLICY policy = Filled<GLOBAL_USER_POWER_POLICY>();
    ASSERT_TRUE(c.line == Line::Ac ? m_group->ReadAcActions(policy) : m_group->ReadDcActions(policy));
    EXPECT_EQ(static_cast<DWORD>((policy.*c.fields->ac).Action), c.action);
    EXPECT_EQ(static_cast<DWORD>((policy.*c.fields->dc).Action), c.action);
    for (const ActionFields* fields : {&kPowerButton, &kSleepButton, &kLid}) {
      if (fields == c.fields) continue;
      EXPECT_EQ((policy.*fields->ac).Action, Action(kSleep)) << fields->name;
      EXPECT_EQ((policy.*fields->dc).Action, Action(kSleep)) << fields->name;
    }
    EXPECT_TRUE(OnlyActionsTouched(policy));
  }
}

TEST_F(ButtonsGroupTest, WritingGivesEachSettingItsOwnTwoActions) {
  GLOBAL_POWER_POLICY policy = Filled<GLOBAL_POWER_POLICY>();
  policy.user.PowerButtonAc.Action = Action(kShutDown);
  policy.user.PowerButtonDc.Action = Action(kHibernate);
  policy.user.SleepButtonAc.Action = Action(kDoNothing);
  policy.user.SleepButtonDc.Action = Action(kSleep);
  policy.user.LidCloseAc.Action = Action(kHibernate);
  policy.user.LidCloseDc.Action = Action(kRapidResume);
  ASSERT_TRUE(m_group->WriteActions(policy));
  EXPECT_EQ(Index(Line::Ac, GUID_POWERBUTTON_ACTION), kShutDown);
  EXPECT_EQ(Index(Line::Dc, GUID_POWERBUTTON_ACTION), kHibernate);
  EXPECT_EQ(Index(Line::Ac, GUID_SLEEPBUTTON_ACTION), kDoNothing);
  EXPECT_EQ(Index(Line::Dc, GUID_SLEEPBUTTON_ACTION), kSleep);
  EXPECT_EQ(Index(Line::Ac, GUID_LIDCLOSE_ACTION), kHibernate);
  EXPECT_EQ(Index(Line::Dc, GUID_LIDCLOSE_ACTION), m_extra.lidRapidResume);

  // A written action reads back unchanged.
  GLOBAL_USER_POWER_POLICY back = Filled<GLOBAL_USER_POWER_POLICY>();
  ASSERT_TRUE(m_group->ReadDcActions(back));
  EXPECT_EQ(back.PowerButtonDc.Action, Action(kHibernate));
  EXPECT_EQ(back.SleepButtonDc.Action, Action(kSleep));
  EXPECT_EQ(back.LidCloseDc.Action, Action(kRapidResume));
}

TEST_F(ButtonsGroupTest, TheSleepButtonNeverOffersActionSix) {
  for (INT_PTR i = 0; i < m_group->m_sleepButton.GetItems().GetSize(); ++i) {
    EXPECT_NE(m_group->m_sleepButton.GetItems()[i]->GetValue(), 6u);
  }
  UINT index = 0;
  EXPECT_TRUE(m_group->m_powerButton.FindIndexOfValue(6, &index));
  EXPECT_EQ(index, m_extra.powerButtonSix);

  GLOBAL_POWER_POLICY policy = Filled<GLOBAL_POWER_POLICY>();
  for (POWER_ACTION_POLICY* action : {&policy.user.PowerButtonAc, &policy.user.PowerButtonDc, &policy.user.SleepButtonAc,
                                      &policy.user.SleepButtonDc, &policy.user.LidCloseAc, &policy.user.LidCloseDc}) {
    action->Action = Action(kSleep);
  }
  policy.user.SleepButtonAc.Action = Action(6);
  const DWORD before = Index(Line::Ac, GUID_SLEEPBUTTON_ACTION);
  EXPECT_FALSE(m_group->WriteActions(policy));
  EXPECT_EQ(Index(Line::Ac, GUID_SLEEPBUTTON_ACTION), before);
  EXPECT_EQ(Index(Line::Ac, GUID_LIDCLOSE_ACTION), kSleep);
}

TEST_F(ButtonsGroupTest, AFailureFailsTheConversionWithoutStoppingTheRest) {
  // The power button's AC write is the second write; the four after it are made.
  for (const ActionFields* fields : {&kPowerButton, &kSleepButton, &kLid}) {
    SetIndex(Line::Ac, *fields->setting, kDoNothing);
    SetIndex(Line::Dc, *fields->setting, kDoNothing);
  }
  GLOBAL_POWER_POLICY policy = Filled<GLOBAL_POWER_POLICY>();
  for (POWER_ACTION_POLICY* action : {&policy.user.PowerButtonAc, &policy.user.PowerButtonDc, &policy.user.SleepButtonAc,
                                      &policy.user.SleepButtonDc, &policy.user.LidCloseAc, &policy.user.LidCloseDc}) {
    action->Action = Action(kHibernate);
  }
  emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(m_group->WriteActions(policy));
  EXPECT_EQ(Index(Line::Ac, GUID_POWERBUTTON_ACTION), kDoNothing);
  EXPECT_EQ(Index(Line::Dc, GUID_POWERBUTTON_ACTION), kHibernate);
  for (const GUID* setting : {&GUID_SLEEPBUTTON_ACTION, &GUID_LIDCLOSE_ACTION}) {
    EXPECT_EQ(Index(Line::Ac, *setting), kHibernate);
    EXPECT_EQ(Index(Line::Dc, *setting), kHibernate);
  }

  // A scheme index without a choice is a failed read: 0 for that button and
  // FALSE, while the other buttons are still filled.
  SetIndex(Line::Dc, GUID_POWERBUTTON_ACTION, 99);
  SetIndex(Line::Dc, GUID_LIDCLOSE_ACTION, kShutDown);
  GLOBAL_USER_POWER_POLICY read = Filled<GLOBAL_USER_POWER_POLICY>();
  EXPECT_FALSE(m_group->ReadDcActions(read));
  EXPECT_EQ(read.PowerButtonAc.Action, Action(0));
  EXPECT_EQ(read.PowerButtonDc.Action, Action(0));
  EXPECT_EQ(read.SleepButtonAc.Action, Action(kHibernate));
  EXPECT_EQ(read.LidCloseAc.Action, Action(kShutDown));
}

TEST_F(ButtonsGroupTest, DetachedReadsAreThePendingActionsAndSucceed) {
  m_group->SetScheme(MissingSchemeGuid());
  GLOBAL_USER_POWER_POLICY policy = Filled<GLOBAL_USER_POWER_POLICY>();
  EXPECT_TRUE(m_group->ReadAcActions(policy));
  EXPECT_EQ(policy.PowerButtonAc.Action, Action(kDoNothing));
  EXPECT_EQ(policy.SleepButtonDc.Action, Action(kDoNothing));
  EXPECT_EQ(policy.LidCloseAc.Action, Action(kDoNothing));

  m_group->m_powerButton.SetPendingDc(kHibernate);
  m_group->m_userInterfaceButton.SetPendingDc(2);
  EXPECT_TRUE(m_group->ReadDcActions(policy));
  EXPECT_EQ(policy.PowerButtonAc.Action, Action(kHibernate));
  EXPECT_EQ(m_group->m_userInterfaceButton.GetDcItem()->GetIndex(), 2u);
}

TEST_F(ButtonsGroupTest, WithRapidResumeOnTheLidActionsAreItsPostCarryActions) {
  constexpr char16_t kRapidResumeKey[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\RapidResume";
  ASSERT_TRUE(emu::registry::SetDword(kRapidResumeKey, u"EnableRapidResume", 1));
  ASSERT_TRUE(emu::registry::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Setup", u"PhisicalDrive0IsSSD", 1));
  SetIndex(Line::Ac, GUID_LIDCLOSE_ACTION, kDoNothing);
  SetIndex(Line::Dc, GUID_LIDCLOSE_ACTION, kDoNothing);
  ASSERT_TRUE(m_group->m_lidClose.IsRapidResumeOverride());

  GLOBAL_POWER_POLICY policy = Filled<GLOBAL_POWER_POLICY>();
  for (POWER_ACTION_POLICY* action : {&policy.user.PowerButtonAc, &policy.user.PowerButtonDc, &policy.user.SleepButtonAc,
                                      &policy.user.SleepButtonDc}) {
    action->Action = Action(kShutDown);
  }
  policy.user.LidCloseAc.Action = Action(kHibernate);
  policy.user.LidCloseDc.Action = Action(kSleep);
  ASSERT_TRUE(m_group->WriteActions(policy));
  EXPECT_EQ(Index(Line::Ac, GUID_POWERBUTTON_ACTION), kShutDown);
  EXPECT_EQ(Index(Line::Dc, GUID_SLEEPBUTTON_ACTION), kShutDown);
  EXPECT_EQ(Index(Line::Ac, GUID_LIDCLOSE_ACTION), kDoNothing);
  EXPECT_EQ(Index(Line::Dc, GUID_LIDCLOSE_ACTION), kDoNothing);

  GLOBAL_USER_POWER_POLICY ac = Filled<GLOBAL_USER_POWER_POLICY>();
  ASSERT_TRUE(m_group->ReadAcActions(ac));
  EXPECT_EQ(ac.LidCloseAc.Action, Action(kHibernate));
  GLOBAL_USER_POWER_POLICY dc = Filled<GLOBAL_USER_POWER_POLICY>();
  ASSERT_TRUE(m_group->ReadDcActions(dc));
  EXPECT_EQ(dc.LidCloseDc.Action, Action(kSleep));
}

TEST_F(ButtonsGroupTest, TheSettingsAreInOrderAndTheGroupFollowsTheSubgroupsAttributes) {
  const CPowerSetting* expected[] = {&m_group->m_powerButton, &m_group->m_sleepButton, &m_group->m_userInterfaceButton,
                                     &m_group->m_lidClose};
  ASSERT_EQ(m_group->GetSettings().GetSize(), 4);
  for (INT_PTR i = 0; i < 4; ++i) EXPECT_EQ(m_group->GetSettings()[i], expected[i]) << i;

  EXPECT_TRUE(m_group->IsAvailable());
  ASSERT_TRUE(emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_SYSTEM_BUTTON_SUBGROUP), u"Attributes",
                                      ATTRIBUTE_HIDE));
  EXPECT_FALSE(m_group->IsAvailable());
}

}  // namespace

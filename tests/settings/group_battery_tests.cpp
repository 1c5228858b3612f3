// The battery group: its seven settings, and the critical and low alarms of
// the global policy, which are the settings' battery (DC) values.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CBattery.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::Filled;
using group_fixture::kBalanced;
using group_fixture::OnlyTouched;
using group_fixture::SetBalanced;
using setting_fixture::G;

constexpr size_t kCriticalEnable = 76;
constexpr size_t kLowEnable = 100;
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, DischargePolicy[0].Enable) == kCriticalEnable);
static_assert(offsetof(GLOBAL_USER_POWER_POLICY, DischargePolicy[1].Enable) == kLowEnable);
static_assert(offsetof(GLOBAL_POWER_POLICY, user.DischargePolicy[1].PowerPolicy.EventCode) == 116);

// Every byte an alarm read may touch: the Enable bytes, the levels, the
// actions and the event codes.
const std::initializer_list<std::pair<size_t, size_t>> kAlarmFields = {
    {kCriticalEnable, 1}, {80, 8}, {92, 4}, {kLowEnable, 1}, {104, 8}, {116, 4}};

void SetBattery(Line line, const GUID& setting, DWORD value) {
  SetBalanced(line, GUID_BATTERY_SUBGROUP, setting, value);
}
DWORD Battery(Line line, const GUID& setting) { return Balanced(line, GUID_BATTERY_SUBGROUP, setting); }

DWORD FieldAt(const void* record, size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof(value));
  return value;
}

// A choice whose value is not its index, as drivers append them.
ULONG AddAction(const GUID& setting, DWORD value) {
  const auto index = emu::powrprof::AddPossibleValue(GUID_BATTERY_SUBGROUP, setting, u"Vendor action", value);
  EXPECT_TRUE(index.has_value());
  return index.value_or(0);
}

class BatteryGroupTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    m_warmEjectIndex = AddAction(GUID_BATTERY_DISCHARGE_ACTION_0, PowerActionWarmEject);
    AddAction(GUID_BATTERY_DISCHARGE_ACTION_1, PowerActionWarmEject);
    m_group = std::make_unique<CBattery>();
    m_group->SetScheme(G(kBalanced));
  }
  ULONG m_warmEjectIndex = 0;
  std::unique_ptr<CBattery> m_group;
};

TEST_F(BatteryGroupTest, TheAlarmFieldsAreTheBatteryValuesOfTheSettings) {
  struct Case {
    const char* field;
    size_t offset;
    const GUID& setting;
    DWORD dcIndex;  // the scheme's index (a value setting: its value)
    DWORD acIndex;  // another valid index, which the conversion must not use
    DWORD fieldValue;  // the choice's value, which need not be its index
  };
  const Case cases[] = {
      {"DischargePolicy[0].BatteryLevel", 80, GUID_BATTERY_DISCHARGE_LEVEL_0, 3, 50, 3},
      {"DischargePolicy[0].PowerPolicy.Action", 84, GUID_BATTERY_DISCHARGE_ACTION_0, m_warmEjectIndex, 2,
       PowerActionWarmEject},
      {"DischargePolicy[0].PowerPolicy.Action", 84, GUID_BATTERY_DISCHARGE_ACTION_0, 3, 1, 3},
      {"DischargePolicy[0].PowerPolicy.EventCode", 92, GUID_BATTERY_DISCHARGE_FLAGS_0, 0, 1, 0},
      {"DischargePolicy[1].BatteryLevel", 104, GUID_BATTERY_DISCHARGE_LEVEL_1, 20, 40, 20},
      {"DischargePolicy[1].PowerPolicy.Action", 108, GUID_BATTERY_DISCHARGE_ACTION_1, 1, 3, 1},
      {"DischargePolicy[1].PowerPolicy.EventCode", 116, GUID_BATTERY_DISCHARGE_FLAGS_1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SetBattery(Line::Dc, c.setting, c.dcIndex);
    SetBattery(Line::Ac, c.setting, c.acIndex);

    GLOBAL_USER_POWER_POLICY read = Filled<GLOBAL_USER_POWER_POLICY>();
    ASSERT_TRUE(m_group->ReadAlarmPolicy(read));
    EXPECT_EQ(FieldAt(&read, c.offset), c.fieldValue);
    EXPECT_EQ(read.DischargePolicy[0].Enable, 1);
    EXPECT_EQ(read.DischargePolicy[1].Enable, 1);
    EXPECT_TRUE(OnlyTouched(read, kAlarmFields));

    // Written back, the field becomes the battery value again; the line-power
    // value and the reserve level stay.
    const DWORD reserve = Battery(Line::Dc, GUID_BATTERY_RESERVE_LEVEL);
    SetBattery(Line::Dc, c.setting, c.acIndex);
    GLOBAL_POWER_POLICY written = Filled<GLOBAL_POWER_POLICY>();
    written.user = read;
    ASSERT_TRUE(m_group->WriteAlarmPolicy(written));
    EXPECT_EQ(Battery(Line::Dc, c.setting), c.dcIndex);
    EXPECT_EQ(Battery(Line::Ac, c.setting), c.acIndex);
    EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_RESERVE_LEVEL), reserve);
  }
}

TEST_F(BatteryGroupTest, ActionsTheRecordCannotCarryReadAsDoNothing) {
  struct Case {
    DWORD value;
    DWORD field;
  };
  for (const Case c : {Case{9, PowerActionNone}, Case{8, PowerActionNone}, Case{0x10000000, 0x10000000},
                       Case{0x10000001, PowerActionNone}, Case{PowerActionWarmEject, PowerActionWarmEject}}) {
    SCOPED_TRACE(c.value);
    for (const GUID* setting : {&GUID_BATTERY_DISCHARGE_ACTION_0, &GUID_BATTERY_DISCHARGE_ACTION_1}) {
      const auto index = emu::powrprof::AddPossibleValue(GUID_BATTERY_SUBGROUP, *setting, u"Vendor action", c.value);
      ASSERT_TRUE(index.has_value());
      SetBattery(Line::Dc, *setting, *index);
    }
    CBattery group;  // a fresh group lists the choices just added
    group.SetScheme(G(kBalanced));
    GLOBAL_USER_POWER_POLICY policy = Filled<GLOBAL_USER_POWER_POLICY>();
    EXPECT_TRUE(group.ReadAlarmPolicy(policy));
    EXPECT_EQ(static_cast<DWORD>(policy.DischargePolicy[0].PowerPolicy.Action), c.field);
    EXPECT_EQ(static_cast<DWORD>(policy.DischargePolicy[1].PowerPolicy.Action), c.field);
  }
}

TEST_F(BatteryGroupTest, AnUnreadableValueFailsTheReadButEveryFieldIsStillFilled) {
  SetBattery(Line::Dc, GUID_BATTERY_DISCHARGE_LEVEL_0, 4);
  SetBattery(Line::Dc, GUID_BATTERY_DISCHARGE_ACTION_0, 50);  // no choice has this index
  SetBattery(Line::Dc, GUID_BATTERY_DISCHARGE_LEVEL_1, 12);
  SetBattery(Line::Dc, GUID_BATTERY_DISCHARGE_ACTION_1, 1);

  GLOBAL_USER_POWER_POLICY policy = Filled<GLOBAL_USER_POWER_POLICY>();
  EXPECT_FALSE(m_group->ReadAlarmPolicy(policy));
  EXPECT_EQ(policy.DischargePolicy[0].Enable, 1);
  EXPECT_EQ(policy.DischargePolicy[0].BatteryLevel, 4u);
  EXPECT_EQ(policy.DischargePolicy[0].PowerPolicy.Action, PowerActionNone);
  EXPECT_EQ(policy.DischargePolicy[0].PowerPolicy.EventCode, 1u);
  EXPECT_EQ(policy.DischargePolicy[1].Enable, 1);
  EXPECT_EQ(policy.DischargePolicy[1].BatteryLevel, 12u);
  EXPECT_EQ(policy.DischargePolicy[1].PowerPolicy.Action, 1);
  EXPECT_TRUE(OnlyTouched(policy, kAlarmFields));

  emu::powrprof::FailNextCalls("PowerReadDCValueIndex", 1, ERROR_ACCESS_DENIED);
  policy = Filled<GLOBAL_USER_POWER_POLICY>();
  SetBattery(Line::Dc, GUID_BATTERY_DISCHARGE_ACTION_0, 2);
  EXPECT_FALSE(m_group->ReadAlarmPolicy(policy));
  EXPECT_EQ(policy.DischargePolicy[0].Enable, 1);
  EXPECT_EQ(policy.DischargePolicy[1].BatteryLevel, 12u);
}

TEST_F(BatteryGroupTest, AnActionNoChoiceOffersFailsTheWriteAndTheOtherWritesAreMade) {
  GLOBAL_POWER_POLICY policy = Filled<GLOBAL_POWER_POLICY>();
  SYSTEM_POWER_LEVEL& critical = policy.user.DischargePolicy[0];
  SYSTEM_POWER_LEVEL& low = policy.user.DischargePolicy[1];
  critical.BatteryLevel = 6;
  critical.PowerPolicy.EventCode = 0;
  critical.PowerPolicy.Action = PowerActionShutdownOff;  // the catalog offers no such choice
  low.BatteryLevel = 15;
  low.PowerPolicy.EventCode = 0;
  low.PowerPolicy.Action = static_cast<POWER_ACTION>(3);
  const DWORD criticalAction = Battery(Line::Dc, GUID_BATTERY_DISCHARGE_ACTION_0);

  EXPECT_FALSE(m_group->WriteAlarmPolicy(policy));
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_LEVEL_0), 6u);
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_FLAGS_0), 0u);
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_ACTION_0), criticalAction);
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_LEVEL_1), 15u);
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_FLAGS_1), 0u);
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_ACTION_1), 3u);

  // A refused level write fails the conversion too, and the rest still goes through.
  critical.PowerPolicy.Action = static_cast<POWER_ACTION>(1);
  low.BatteryLevel = 25;
  emu::powrprof::FailNextCalls("PowerWriteDCValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(m_group->WriteAlarmPolicy(policy));
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_LEVEL_0), 6u);
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_ACTION_0), 1u);
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_LEVEL_1), 25u);
}

TEST_F(BatteryGroupTest, DetachedTheAlarmsReadZeroAndNoSchemeTakesAWrite) {
  m_group->SetScheme(MissingSchemeGuid());
  m_group->m_criticalLevel.SetPendingDc(8);
  m_group->m_reserveLevel.SetPendingDc(9);

  GLOBAL_USER_POWER_POLICY policy = Filled<GLOBAL_USER_POWER_POLICY>();
  EXPECT_TRUE(m_group->ReadAlarmPolicy(policy));
  // The read goes through the members, so it sees their pending values.
  EXPECT_EQ(policy.DischargePolicy[0].BatteryLevel, 8u);
  EXPECT_EQ(policy.DischargePolicy[0].PowerPolicy.Action, PowerActionNone);
  EXPECT_EQ(policy.DischargePolicy[1].BatteryLevel, 0u);
  EXPECT_EQ(policy.DischargePolicy[1].Enable, 1);
  EXPECT_EQ(m_group->m_reserveLevel.GetDcItem()->GetValue(), 9u);

  const DWORD before = Battery(Line::Dc, GUID_BATTERY_DISCHARGE_LEVEL_1);
  GLOBAL_POWER_POLICY written = Filled<GLOBAL_POWER_POLICY>();
  written.user.DischargePolicy[1].BatteryLevel = 33;
  EXPECT_FALSE(m_group->WriteAlarmPolicy(written));
  EXPECT_EQ(Battery(Line::Dc, GUID_BATTERY_DISCHARGE_LEVEL_1), before);
}

TEST_F(BatteryGroupTest, TheMembersAreTheSubgroupsSettingsInOrder) {
  const CPowerSetting* order[] = {&m_group->m_criticalAction, &m_group->m_criticalLevel, &m_group->m_criticalNotification,
                                  &m_group->m_lowAction,      &m_group->m_lowLevel,      &m_group->m_lowNotification,
                                  &m_group->m_reserveLevel};
  ASSERT_EQ(m_group->GetSettings().GetSize(), 7);
  for (INT_PTR i = 0; i < 7; ++i) EXPECT_EQ(m_group->GetSettings()[i], order[i]) << i;

  SetBattery(Line::Ac, GUID_BATTERY_RESERVE_LEVEL, 11);
  EXPECT_EQ(m_group->m_reserveLevel.GetAcItem()->GetValue(), 11u);
  ASSERT_TRUE(m_group->m_lowLevel.WriteAcValue(17));
  EXPECT_EQ(Battery(Line::Ac, GUID_BATTERY_DISCHARGE_LEVEL_1), 17u);

  EXPECT_TRUE(m_group->IsAvailable());
  ASSERT_TRUE(
      emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_BATTERY_SUBGROUP), u"Attributes", ATTRIBUTE_HIDE));
  EXPECT_FALSE(m_group->IsAvailable());
}

}  // namespace

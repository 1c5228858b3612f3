// The sleep group: the idle action, idle time-out and hibernate delay of the
// scheme policy from and to the sleep and hibernate time-outs.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CSleep.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::Filled;
using group_fixture::kBalanced;
using group_fixture::OnlyTouched;
using group_fixture::SetBalanced;
using setting_fixture::G;

// Where one power source's three fields live in the record.
struct Fields {
  // Tells Read and Write which pair of group methods to call, and the tests which side of the
  // scheme to prepare and check.
  Line line;
  POWER_ACTION_POLICY USER_POWER_POLICY::*idle;
  DWORD USER_POWER_POLICY::*idleTimeout;
  DWORD MACHINE_POWER_POLICY::*hibernateDelay;
  // Offset and length of each range a read may change. The list only refers to its array, which
  // lives as long as the object it was braced into, so a Fields copy must not outlive its
  // original. The tests pass pointers to kAc and kDc for that reason too.
  std::initializer_list<std::pair<size_t, size_t>> bytes;
};
// Just the first four bytes of IdleAc are listed. Its flags and event code come after Action and
// lie outside the ranges, so a read that replaced the whole structure would be caught.
const Fields kAc{Line::Ac,
                 &USER_POWER_POLICY::IdleAc,
                 &USER_POWER_POLICY::IdleTimeoutAc,
                 &MACHINE_POWER_POLICY::DozeS4TimeoutAc,
                 {{offsetof(POWER_POLICY, user.IdleAc.Action), 4},
                  {offsetof(POWER_POLICY, user.IdleTimeoutAc), 4},
                  {offsetof(POWER_POLICY, mach.DozeS4TimeoutAc), 4}}};
const Fields kDc{Line::Dc,
                 &USER_POWER_POLICY::IdleDc,
                 &USER_POWER_POLICY::IdleTimeoutDc,
                 &MACHINE_POWER_POLICY::DozeS4TimeoutDc,
                 {{offsetof(POWER_POLICY, user.IdleDc.Action), 4},
                  {offsetof(POWER_POLICY, user.IdleTimeoutDc), 4},
                  {offsetof(POWER_POLICY, mach.DozeS4TimeoutDc), 4}}};

// These four helpers work on the stored seconds of the Balanced scheme without going through the
// group, so a test can prepare or check one side independently of the conversion it is testing.
void SetStandby(Line line, DWORD seconds) { SetBalanced(line, GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT, seconds); }
void SetHibernate(Line line, DWORD seconds) { SetBalanced(line, GUID_SLEEP_SUBGROUP, GUID_HIBERNATE_TIMEOUT, seconds); }
DWORD Standby(Line line) { return Balanced(line, GUID_SLEEP_SUBGROUP, GUID_STANDBY_TIMEOUT); }
DWORD Hibernate(Line line) { return Balanced(line, GUID_SLEEP_SUBGROUP, GUID_HIBERNATE_TIMEOUT); }

class SleepGroupTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    m_group.emplace();
    m_group->SetScheme(G(kBalanced));
  }
  // Chooses the method from the field table, which lets one loop run the same cases against AC and
  // DC.
  BOOL Read(const Fields& fields, POWER_POLICY& policy) {
    return fields.line == Line::Ac ? m_group->ReadAcPolicy(policy) : m_group->ReadDcPolicy(policy);
  }
  BOOL Write(const Fields& fields, const POWER_POLICY& policy) {
    return fields.line == Line::Ac ? m_group->WriteAcPolicy(policy) : m_group->WriteDcPolicy(policy);
  }
  // Made once the catalog exists: index settings take their choices at construction.
  std::optional<CSleep> m_group;
};

TEST_F(SleepGroupTest, ReadingGivesSleepFirstThenHibernationThenNothing) {
  struct Case {
    DWORD standby, hibernate;
    POWER_ACTION action;
    DWORD idleTimeout, hibernateDelay;
  };
  // Standby wins whenever it is not 0, and the hibernate time-out is then passed on as it is: 900
  // and 10800 give a delay of 10800, not the difference of 9900. With standby 0, a hibernate
  // time-out of 7200 becomes the idle time-out itself and the delay is 0.
  const Case cases[] = {
      {900, 10800, PowerActionSleep, 900, 10800},
      {600, 0, PowerActionSleep, 600, 0},
      {0, 7200, PowerActionHibernate, 7200, 0},
      {0, 0, PowerActionNone, 0, 0},
  };
  for (const Fields* fields : {&kAc, &kDc}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (fields->line == Line::Ac ? "AC " : "DC ") << c.standby << "/"
                                      << c.hibernate);
      SetStandby(fields->line, c.standby);
      SetHibernate(fields->line, c.hibernate);
      POWER_POLICY policy = Filled<POWER_POLICY>();
      ASSERT_TRUE(Read(*fields, policy));
      // The parentheses are needed: the dot binds tighter than the member-pointer operator, so
      // without them Action would be looked up on the pointer. The arrow binds tighter still,
      // which is why fields->idle needs none.
      EXPECT_EQ((policy.user.*fields->idle).Action, c.action);
      EXPECT_EQ(policy.user.*fields->idleTimeout, c.idleTimeout);
      EXPECT_EQ(policy.mach.*fields->hibernateDelay, c.hibernateDelay);
      // Flags, event code and the other power source stay as they were.
      EXPECT_TRUE(OnlyTouched(policy, fields->bytes));
    }
  }
}

TEST_F(SleepGroupTest, WritingTakesTheTimeoutsFromTheIdleAction) {
  struct Case {
    POWER_ACTION action;
    DWORD idleTimeout, hibernateDelay;
    DWORD standby, hibernate;
  };
  // Only sleep uses both numbers. For hibernate the idle time-out moves to the hibernate side, so
  // 1800 and 3600 store standby 0 and hibernate 1800, and the delay is dropped. Any other action,
  // including a number outside the usual ones, turns both time-outs off.
  const Case cases[] = {
      {PowerActionSleep, 1200, 3600, 1200, 3600},
      {PowerActionSleep, 300, 0, 300, 0},
      {PowerActionHibernate, 1800, 3600, 0, 1800},
      {PowerActionNone, 1800, 3600, 0, 0},
      {PowerActionShutdown, 1800, 3600, 0, 0},
      {static_cast<POWER_ACTION>(99), 1800, 3600, 0, 0},
  };
  for (const Fields* fields : {&kAc, &kDc}) {
    const Line other = fields->line == Line::Ac ? Line::Dc : Line::Ac;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (fields->line == Line::Ac ? "AC " : "DC ") << "action " << c.action);
      // 111 and 222 appear in no case, so a write that strayed to the other source would show.
      // They are set again for every case because the DC pass uses the AC side that the first pass
      // has already overwritten.
      SetStandby(other, 111);
      SetHibernate(other, 222);
      POWER_POLICY policy = Filled<POWER_POLICY>();
      (policy.user.*fields->idle).Action = c.action;
      policy.user.*fields->idleTimeout = c.idleTimeout;
      policy.mach.*fields->hibernateDelay = c.hibernateDelay;
      ASSERT_TRUE(Write(*fields, policy));
      EXPECT_EQ(Standby(fields->line), c.standby);
      EXPECT_EQ(Hibernate(fields->line), c.hibernate);
      EXPECT_EQ(Standby(other), 111u);
      EXPECT_EQ(Hibernate(other), 222u);
    }
  }
}

TEST_F(SleepGroupTest, DetachedReadsAreNoActionAndSucceed) {
  m_group->SetScheme(MissingSchemeGuid());
  // A pending time-out is set so that its use would be noticed: a conversion that took it would
  // answer sleep for AC. Detached, the conversion ignores it and clears all three fields.
  m_group->m_standbyTimeout.SetPendingAc(15);
  for (const Fields* fields : {&kAc, &kDc}) {
    POWER_POLICY policy = Filled<POWER_POLICY>();
    EXPECT_TRUE(Read(*fields, policy));
    EXPECT_EQ((policy.user.*fields->idle).Action, PowerActionNone);
    EXPECT_EQ(policy.user.*fields->idleTimeout, 0u);
    EXPECT_EQ(policy.mach.*fields->hibernateDelay, 0u);
  }
  // The pending 15 is still there after the reads, so the member itself keeps answering it.
  EXPECT_EQ(m_group->m_standbyTimeout.GetAcItem()->GetValue(), 15u);
}

TEST_F(SleepGroupTest, AFailedCallFailsTheConversionAndTheOtherTimeoutIsStillHandled) {
  // The standby read fails: it counts as 0, so the hibernate timeout decides.
  SetStandby(Line::Ac, 900);
  SetHibernate(Line::Ac, 3600);
  // Only the next call fails. The expected result relies on standby being read before hibernate;
  // in the other order the 900 seconds would survive and the action would be sleep.
  emu::powrprof::FailNextCalls("PowerReadACValueIndex", 1, ERROR_ACCESS_DENIED);
  POWER_POLICY policy = Filled<POWER_POLICY>();
  EXPECT_FALSE(m_group->ReadAcPolicy(policy));
  EXPECT_EQ(policy.user.IdleAc.Action, PowerActionHibernate);
  EXPECT_EQ(policy.user.IdleTimeoutAc, 3600u);
  EXPECT_EQ(policy.mach.DozeS4TimeoutAc, 0u);

  // The standby write fails; the hibernate timeout is written all the same.
  policy.user.IdleDc.Action = PowerActionSleep;
  policy.user.IdleTimeoutDc = 420;
  policy.mach.DozeS4TimeoutDc = 5400;
  // Remembered instead of written as a number, since this test never sets the DC standby time-out
  // itself.
  const DWORD standbyBefore = Standby(Line::Dc);
  // Again the first call is the standby one, so the order of the two writes matters here as well.
  emu::powrprof::FailNextCalls("PowerWriteDCValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(m_group->WriteDcPolicy(policy));
  EXPECT_EQ(Standby(Line::Dc), standbyBefore);
  EXPECT_EQ(Hibernate(Line::Dc), 5400u);
}

TEST_F(SleepGroupTest, TheMembersReadAndWriteTheBoundSchemeAndDetachedTheirPendingValues) {
  const CPowerSettingArray& settings = m_group->GetSettings();
  const CPowerSetting* expected[] = {&m_group->m_standbyTimeout, &m_group->m_hibernateTimeout, &m_group->m_hybridSleep,
                                     &m_group->m_criticalTransition, &m_group->m_wakeTimers};
  // The sizes must match before the loop, which would otherwise read past the end of the expected
  // array if the group had more members.
  ASSERT_EQ(settings.GetSize(), static_cast<INT_PTR>(std::size(expected)));
  for (INT_PTR i = 0; i < settings.GetSize(); ++i) EXPECT_EQ(settings[i], expected[i]) << i;

  SetStandby(Line::Dc, 1200);
  // The time-out member counts in minutes while the scheme stores seconds: 1200 / 60 = 20.
  EXPECT_EQ(m_group->m_standbyTimeout.GetDcItem()->GetValue(), 20u);
  ASSERT_TRUE(m_group->m_hybridSleep.WriteAcIndex(1));
  EXPECT_EQ(Balanced(Line::Ac, GUID_SLEEP_SUBGROUP, GUID_HIBERNATE_FASTS4_POLICY), 1u);
  ASSERT_TRUE(m_group->m_wakeTimers.WriteDcValue(0));
  EXPECT_EQ(Balanced(Line::Dc, GUID_SLEEP_SUBGROUP, GUID_ALLOW_RTC_WAKE), 0u);

  m_group->SetScheme(MissingSchemeGuid());
  // Pending values are chosen to differ from what Balanced holds, 0 against 1 here, so the checks
  // below can tell which of the two sources answered.
  m_group->m_criticalTransition.SetPendingDc(0);
  m_group->m_hibernateTimeout.SetPendingAc(180);
  EXPECT_EQ(m_group->m_criticalTransition.GetDcItem()->GetIndex(), 0u);
  EXPECT_EQ(m_group->m_hibernateTimeout.GetAcItem()->GetValue(), 180u);
  EXPECT_EQ(Balanced(Line::Dc, GUID_SLEEP_SUBGROUP, GUID_CRITICAL_POWER_TRANSITION), 1u);

  // Binding again does not carry the pending choices into the scheme: the hibernate time-out reads
  // 0 and not 180, and the critical transition is back at 1.
  m_group->SetScheme(G(kBalanced));
  EXPECT_EQ(m_group->m_hibernateTimeout.GetAcItem()->GetValue(), 0u);
  EXPECT_EQ(m_group->m_criticalTransition.GetDcItem()->GetIndex(), 1u);
}

TEST_F(SleepGroupTest, AvailableUnlessTheSubgroupIsHidden) {
  EXPECT_TRUE(m_group->IsAvailable());
  ASSERT_TRUE(
      emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_SLEEP_SUBGROUP), u"Attributes", ATTRIBUTE_HIDE));
  // Asked on the same bound group as above, so availability follows the attribute at the time of
  // the call.
  EXPECT_FALSE(m_group->IsAvailable());
}

}  // namespace

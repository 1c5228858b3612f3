// The processor group: the processor-speed steps as the old records' dynamic
// throttle, and the cooling policy.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CProcessor.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::Filled;
using group_fixture::kBalanced;
using group_fixture::OnlyTouched;
using setting_fixture::G;

// Keeps the group bound to the emulated Balanced scheme, so each test starts attached and a step
// it sets goes into that scheme.
class ProcessorGroupTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    m_group.emplace();
    m_group->SetScheme(G(kBalanced));
  }
  // Sets the starting steps of both sides through the group's own setting. A failing ASSERT leaves
  // just this helper, so the calling test runs on with whatever was set by then.
  void SetSteps(UINT ac, UINT dc) {
    ASSERT_TRUE(m_group->m_cpuSpeed.WriteAcIndex(ac));
    ASSERT_TRUE(m_group->m_cpuSpeed.WriteDcIndex(dc));
  }
  // Optional because it has to be built after the base SetUp: index settings take their choices at
  // construction, so a plain member would be made before the emulated catalog is there.
  std::optional<CProcessor> m_group;
};

// Step i of the processor speed stands for kThrottle[i].
constexpr UCHAR kThrottle[] = {PO_THROTTLE_NONE, PO_THROTTLE_ADAPTIVE, PO_THROTTLE_CONSTANT, PO_THROTTLE_DEGRADE};

TEST_F(ProcessorGroupTest, EachStepReadsAsItsThrottleIntoBothRecords) {
  for (UINT ac = 0; ac < 4; ++ac) {
    // Keeps the two sides different in every round, for example AC 3 with DC 0, so a conversion
    // that swapped them or used one for both would fail.
    const UINT dc = (ac + 1) % 4;
    SCOPED_TRACE(testing::Message() << "AC step " << ac << ", DC step " << dc);
    SetSteps(ac, dc);

    POWER_POLICY policy = Filled<POWER_POLICY>();
    ASSERT_TRUE(m_group->ReadPolicy(policy));
    EXPECT_EQ(policy.user.ThrottlePolicyAc, kThrottle[ac]);
    EXPECT_EQ(policy.user.ThrottlePolicyDc, kThrottle[dc]);
    // One range of two bytes covers both fields, because ThrottlePolicyDc directly follows
    // ThrottlePolicyAc and each is a single byte.
    EXPECT_TRUE(OnlyTouched(policy, {{offsetof(POWER_POLICY, user.ThrottlePolicyAc), 2}}));

    MACHINE_PROCESSOR_POWER_POLICY processor = Filled<MACHINE_PROCESSOR_POWER_POLICY>();
    ASSERT_TRUE(m_group->ReadProcessorPolicy(processor));
    EXPECT_EQ(processor.ProcessorPolicyAc.DynamicThrottle, kThrottle[ac]);
    EXPECT_EQ(processor.ProcessorPolicyDc.DynamicThrottle, kThrottle[dc]);
    // Here the throttles sit in two separate per-source structures, so each byte needs its own
    // range, and every other processor field has to keep its fill.
    EXPECT_TRUE(OnlyTouched(processor, {{offsetof(MACHINE_PROCESSOR_POWER_POLICY, ProcessorPolicyAc.DynamicThrottle), 1},
                                        {offsetof(MACHINE_PROCESSOR_POWER_POLICY, ProcessorPolicyDc.DynamicThrottle), 1}}));
  }
}

TEST_F(ProcessorGroupTest, EachThrottleWritesItsStepAndReadsBackUnchanged) {
  struct Case {
    UCHAR throttle;
    UINT step;
  };
  // The throttle numbers do not run in step order: constant is 1 but step 2, adaptive is 3 but
  // step 1. Values above adaptive, here 4 and 0xFF, fall back to step 0.
  const Case cases[] = {{PO_THROTTLE_NONE, 0},    {PO_THROTTLE_CONSTANT, 2}, {PO_THROTTLE_DEGRADE, 3},
                        {PO_THROTTLE_ADAPTIVE, 1}, {4, 0},                   {0xFF, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "throttle " << int{c.throttle});
    // Starts each case from steps that differ from the expected one on at least one side. Without
    // this, a WritePolicy that did nothing could pass, above all in the cases that expect step 0.
    SetSteps(2, 3);
    POWER_POLICY policy = Filled<POWER_POLICY>();
    policy.user.ThrottlePolicyAc = c.throttle;
    policy.user.ThrottlePolicyDc = c.throttle;
    ASSERT_TRUE(m_group->WritePolicy(policy));
    EXPECT_EQ(m_group->m_cpuSpeed.GetAcItem()->GetIndex(), c.step);
    EXPECT_EQ(m_group->m_cpuSpeed.GetDcItem()->GetIndex(), c.step);

    POWER_POLICY back = Filled<POWER_POLICY>();
    ASSERT_TRUE(m_group->ReadPolicy(back));
    // The four throttles with a step of their own survive the round trip. 4 and 0xFF were stored
    // as step 0, so they come back as PO_THROTTLE_NONE and not as the number written.
    EXPECT_EQ(back.user.ThrottlePolicyAc, c.throttle <= PO_THROTTLE_ADAPTIVE ? c.throttle : PO_THROTTLE_NONE);
  }

  // The AC and DC fields go to their own side.
  POWER_POLICY policy = Filled<POWER_POLICY>();
  policy.user.ThrottlePolicyAc = PO_THROTTLE_DEGRADE;
  policy.user.ThrottlePolicyDc = PO_THROTTLE_ADAPTIVE;
  ASSERT_TRUE(m_group->WritePolicy(policy));
  EXPECT_EQ(m_group->m_cpuSpeed.GetAcItem()->GetIndex(), 3u);
  EXPECT_EQ(m_group->m_cpuSpeed.GetDcItem()->GetIndex(), 1u);
}

TEST_F(ProcessorGroupTest, AFailedCallFailsTheConversionAndTheOtherSideIsStillHandled) {
  SetSteps(3, 1);
  // One failing AC read is enough: the result turns FALSE and the AC field gets PO_THROTTLE_NONE
  // instead of keeping its fill, while DC step 1 is still converted to adaptive.
  emu::powrprof::FailNextCalls("PowerReadACValueIndex", 1, ERROR_ACCESS_DENIED);
  POWER_POLICY policy = Filled<POWER_POLICY>();
  EXPECT_FALSE(m_group->ReadPolicy(policy));
  EXPECT_EQ(policy.user.ThrottlePolicyAc, PO_THROTTLE_NONE);
  EXPECT_EQ(policy.user.ThrottlePolicyDc, PO_THROTTLE_ADAPTIVE);

  // The same rule for the other record with the sides exchanged: AC step 3 arrives as degrade
  // although the DC read fails.
  emu::powrprof::FailNextCalls("PowerReadDCValueIndex", 1, ERROR_FILE_NOT_FOUND);
  MACHINE_PROCESSOR_POWER_POLICY processor = Filled<MACHINE_PROCESSOR_POWER_POLICY>();
  EXPECT_FALSE(m_group->ReadProcessorPolicy(processor));
  EXPECT_EQ(processor.ProcessorPolicyAc.DynamicThrottle, PO_THROTTLE_DEGRADE);
  EXPECT_EQ(processor.ProcessorPolicyDc.DynamicThrottle, PO_THROTTLE_NONE);

  // For writing there is no fallback value. The failed AC write leaves step 3 in the scheme, and
  // constant still reaches the DC side as step 2.
  policy.user.ThrottlePolicyAc = PO_THROTTLE_NONE;
  policy.user.ThrottlePolicyDc = PO_THROTTLE_CONSTANT;
  emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(m_group->WritePolicy(policy));
  EXPECT_EQ(m_group->m_cpuSpeed.GetAcItem()->GetIndex(), 3u);
  EXPECT_EQ(m_group->m_cpuSpeed.GetDcItem()->GetIndex(), 2u);
}

TEST_F(ProcessorGroupTest, RebindingMovesBothMembersToTheNewScheme) {
  // Pins the order and the identity of the list entries: they are pointers to the group's own
  // members, not copies. The size is asserted first because the next lines index into the list.
  ASSERT_EQ(m_group->GetSettings().GetSize(), 2);
  EXPECT_EQ(m_group->GetSettings()[0], &m_group->m_cpuSpeed);
  EXPECT_EQ(m_group->GetSettings()[1], &m_group->m_coolingPolicy);

  // Balanced is set to step 0 on both sides so that it can be told apart from the degrade, step 3,
  // written next under the other scheme.
  SetSteps(0, 0);
  m_group->SetScheme(G(GUID_MAX_POWER_SAVINGS));
  POWER_POLICY policy = Filled<POWER_POLICY>();
  policy.user.ThrottlePolicyAc = PO_THROTTLE_DEGRADE;
  policy.user.ThrottlePolicyDc = PO_THROTTLE_DEGRADE;
  ASSERT_TRUE(m_group->WritePolicy(policy));
  ASSERT_TRUE(m_group->m_coolingPolicy.WriteAcIndex(1));
  EXPECT_EQ(emu::powrprof::SchemeValue(Line::Ac, GUID_MAX_POWER_SAVINGS, GUID_PROCESSOR_SETTINGS_SUBGROUP,
                                       GUID_SYSTEM_COOLING_POLICY),
            1u);

  m_group->SetScheme(G(kBalanced));
  // Still 0 after returning to Balanced, so the write made in between went to the power saver
  // scheme alone.
  EXPECT_EQ(m_group->m_cpuSpeed.GetAcItem()->GetIndex(), 0u);
  EXPECT_EQ(m_group->m_coolingPolicy.GetAcItem()->GetIndex(), 1u);
  EXPECT_EQ(m_group->m_coolingPolicy.GetDcItem()->GetIndex(), 0u);
  ASSERT_TRUE(m_group->m_coolingPolicy.WriteDcValue(1));
  EXPECT_EQ(Balanced(Line::Dc, GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_SYSTEM_COOLING_POLICY), 1u);

  // Detached, the cooling policy answers its pending choice and writes nothing.
  m_group->SetScheme(MissingSchemeGuid());
  // The scheme holds 1 at this point, so an answer of 0 can come from the pending choice only.
  m_group->m_coolingPolicy.SetPendingDc(0);
  EXPECT_EQ(m_group->m_coolingPolicy.GetDcItem()->GetIndex(), 0u);
  EXPECT_EQ(Balanced(Line::Dc, GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_SYSTEM_COOLING_POLICY), 1u);
}

TEST_F(ProcessorGroupTest, AvailableUnlessTheSubgroupIsHidden) {
  EXPECT_TRUE(m_group->IsAvailable());
  // The group is neither rebuilt nor bound again, so the second IsAvailable must notice the
  // changed attribute by itself.
  ASSERT_TRUE(emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_PROCESSOR_SETTINGS_SUBGROUP), u"Attributes",
                                      ATTRIBUTE_HIDE));
  EXPECT_FALSE(m_group->IsAvailable());
}

}  // namespace

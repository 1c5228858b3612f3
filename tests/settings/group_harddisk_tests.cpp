// The hard-disk group: the disk power-down time-out and the spin-down fields
// of the scheme policy.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CHardDisk.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::Filled;
using group_fixture::kBalanced;
using group_fixture::OnlyTouched;
using group_fixture::SetBalanced;
using setting_fixture::G;

constexpr size_t kAcOffset = offsetof(POWER_POLICY, user.SpindownTimeoutAc);
constexpr size_t kDcOffset = offsetof(POWER_POLICY, user.SpindownTimeoutDc);

void SetTimeout(Line line, DWORD seconds) {
  SetBalanced(line, GUID_DISK_SUBGROUP, GUID_DISK_POWERDOWN_TIMEOUT, seconds);
}
DWORD Timeout(Line line) { return Balanced(line, GUID_DISK_SUBGROUP, GUID_DISK_POWERDOWN_TIMEOUT); }

class HardDiskGroupTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    m_group.emplace();
    m_group->SetScheme(G(kBalanced));
  }
  // Made once the catalog exists: index settings take their choices at construction.
  std::optional<CHardDisk> m_group;
};

TEST_F(HardDiskGroupTest, TheSpindownFieldsAreTheTimeoutInSeconds) {
  struct Case {
    const char* field;
    DWORD USER_POWER_POLICY::*member;
    Line line;
    DWORD value;
  };
  const Case cases[] = {
      {"SpindownTimeoutAc", &USER_POWER_POLICY::SpindownTimeoutAc, Line::Ac, 1234},
      {"SpindownTimeoutDc", &USER_POWER_POLICY::SpindownTimeoutDc, Line::Dc, 59},
      {"SpindownTimeoutAc", &USER_POWER_POLICY::SpindownTimeoutAc, Line::Ac, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const Line other = c.line == Line::Ac ? Line::Dc : Line::Ac;
    SetTimeout(c.line, c.value);
    SetTimeout(other, 777);

    POWER_POLICY read = Filled<POWER_POLICY>();
    ASSERT_TRUE(m_group->ReadPolicy(read));
    EXPECT_EQ(read.user.*c.member, c.value);
    EXPECT_TRUE(OnlyTouched(read, {{kAcOffset, 4}, {kDcOffset, 4}}));

    POWER_POLICY written = read;
    written.user.*c.member = c.value + 61;
    ASSERT_TRUE(m_group->WritePolicy(written));
    EXPECT_EQ(Timeout(c.line), c.value + 61);
    EXPECT_EQ(Timeout(other), 777u);
  }
}

TEST_F(HardDiskGroupTest, TheMemberShowsMinutesAndTheConversionLeavesItAlone) {
  ASSERT_EQ(m_group->GetSettings().GetSize(), 1);
  EXPECT_EQ(m_group->GetSettings()[0], &m_group->m_powerDownTimeout);
  SetTimeout(Line::Ac, 600);
  EXPECT_EQ(m_group->m_powerDownTimeout.GetAcItem()->GetValue(), 10u);

  POWER_POLICY policy = Filled<POWER_POLICY>();
  policy.user.SpindownTimeoutAc = 1800;
  policy.user.SpindownTimeoutDc = 120;
  ASSERT_TRUE(m_group->WritePolicy(policy));
  ASSERT_TRUE(m_group->ReadPolicy(policy));
  EXPECT_EQ(m_group->m_powerDownTimeout.GetValueItem()->GetValue(), 10u);
  EXPECT_EQ(m_group->m_powerDownTimeout.GetDcItem()->GetValue(), 2u);
  ASSERT_TRUE(m_group->m_powerDownTimeout.WriteAcValue(45));
  EXPECT_EQ(Timeout(Line::Ac), 2700u);
}

TEST_F(HardDiskGroupTest, DetachedTheConversionReadsZeroAndTheMemberKeepsItsPendingValues) {
  m_group->SetScheme(MissingSchemeGuid());
  m_group->m_powerDownTimeout.SetPendingAc(7);
  m_group->m_powerDownTimeout.SetPendingDc(3);

  POWER_POLICY policy = Filled<POWER_POLICY>();
  EXPECT_TRUE(m_group->ReadPolicy(policy));
  EXPECT_EQ(policy.user.SpindownTimeoutAc, 0u);
  EXPECT_EQ(policy.user.SpindownTimeoutDc, 0u);
  EXPECT_EQ(m_group->m_powerDownTimeout.GetAcItem()->GetValue(), 7u);
  EXPECT_EQ(m_group->m_powerDownTimeout.GetDcItem()->GetValue(), 3u);

  // No scheme takes the values; the bound scheme is unchanged.
  const DWORD before = Timeout(Line::Ac);
  policy.user.SpindownTimeoutAc = 60;
  EXPECT_FALSE(m_group->WritePolicy(policy));
  EXPECT_EQ(Timeout(Line::Ac), before);
}

TEST_F(HardDiskGroupTest, AFailedCallFailsTheConversionWithoutStoppingTheOtherHalf) {
  struct Case {
    const char* function;
    DWORD code;
    BOOL result;
  };
  const Case cases[] = {
      {"PowerReadACValueIndex", ERROR_ACCESS_DENIED, FALSE},
      {"PowerReadDCValueIndex", ERROR_FILE_NOT_FOUND, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    SetTimeout(Line::Ac, 300);
    SetTimeout(Line::Dc, 180);
    emu::powrprof::FailNextCalls(c.function, 1, c.code);
    POWER_POLICY policy = Filled<POWER_POLICY>();
    EXPECT_EQ(m_group->ReadPolicy(policy), c.result);
    const bool acFailed = std::string(c.function).find("AC") != std::string::npos;
    EXPECT_EQ(policy.user.SpindownTimeoutAc, acFailed ? 0u : 300u);
    EXPECT_EQ(policy.user.SpindownTimeoutDc, acFailed ? 180u : 0u);
  }

  POWER_POLICY policy = Filled<POWER_POLICY>();
  policy.user.SpindownTimeoutAc = 900;
  policy.user.SpindownTimeoutDc = 240;
  emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(m_group->WritePolicy(policy));
  EXPECT_EQ(Timeout(Line::Ac), 300u);
  EXPECT_EQ(Timeout(Line::Dc), 240u);

  // A value the policy manages is stored and counts as written.
  emu::powrprof::SetPolicyManaged(GUID_DISK_SUBGROUP, GUID_DISK_POWERDOWN_TIMEOUT);
  EXPECT_TRUE(m_group->WritePolicy(policy));
  EXPECT_EQ(Timeout(Line::Ac), 900u);
}

TEST_F(HardDiskGroupTest, AvailableUnlessTheSubgroupIsHidden) {
  EXPECT_TRUE(m_group->IsAvailable());
  ASSERT_TRUE(emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_DISK_SUBGROUP), u"Attributes", ATTRIBUTE_HIDE));
  EXPECT_TRUE(m_group->m_powerDownTimeout.IsAvailable());
  EXPECT_FALSE(m_group->IsAvailable());
}

}  // namespace

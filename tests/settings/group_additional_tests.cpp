// The group of settings outside every subgroup: the password on wake.
#include <gtest/gtest.h>

#include <optional>

#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdditional.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::kBalanced;
using setting_fixture::G;

DWORD PasswordOnWake(Line line) { return Balanced(line, NO_SUBGROUP_GUID, GUID_LOCK_CONSOLE_ON_WAKE); }

class AdditionalGroupTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    m_group.emplace();
  }
  std::optional<CAdditional> m_group;
};

TEST_F(AdditionalGroupTest, ThePasswordOnWakeReadsAndWritesTheBoundSchemeAndDetachedItsPendingValues) {
  ASSERT_EQ(m_group->GetSettings().GetSize(), 1);
  EXPECT_EQ(m_group->GetSettings()[0], &m_group->m_lockConsoleOnWake);
  CRegularIndexPowerSetting& password = m_group->m_lockConsoleOnWake;

  m_group->SetScheme(G(kBalanced));
  EXPECT_EQ(password.GetAcItem()->GetValue(), 1u);
  ASSERT_TRUE(password.WriteDcValue(0));
  EXPECT_EQ(PasswordOnWake(Line::Dc), 0u);
  EXPECT_EQ(PasswordOnWake(Line::Ac), 1u);
  EXPECT_EQ(password.GetDcItem()->GetIndex(), 0u);

  m_group->SetScheme(MissingSchemeGuid());
  password.SetPendingAc(0);
  EXPECT_EQ(password.GetAcItem()->GetIndex(), 0u);
  EXPECT_EQ(PasswordOnWake(Line::Ac), 1u);
  m_group->SetScheme(G(kBalanced));
  password.ApplyPending();
  EXPECT_EQ(PasswordOnWake(Line::Ac), 0u);
}

TEST_F(AdditionalGroupTest, AvailableOnEveryMachine) {
  ASSERT_TRUE(emu::registry::SetDword(emu::powrprof::SubgroupKey(NO_SUBGROUP_GUID), u"Attributes", ATTRIBUTE_HIDE));
  EXPECT_TRUE(m_group->IsAvailable());
  emu::powrprof::RemoveLibrary();
  CAdditional withoutLibrary;
  EXPECT_FALSE(withoutLibrary.m_lockConsoleOnWake.IsAvailable());
  EXPECT_TRUE(withoutLibrary.IsAvailable());
}

}  // namespace

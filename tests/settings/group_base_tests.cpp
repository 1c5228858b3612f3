// What every setting group shares: binding the group binds its settings in
// order, and the availability rule over the settings and the subgroup's
// attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/machine.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CSubGroup.h"
#include "setting_fixture.h"
#include "win_powrprof.h"

namespace {

using setting_fixture::G;
using setting_fixture::kTestSubgroup;

class RecordingSetting : public CPowerSetting {
 public:
  RecordingSetting(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

  void SetScheme(const CGuid& scheme) override {
    m_log.push_back(m_name);
    m_scheme = scheme;
  }
  BOOL IsAvailable() override {
    m_log.push_back(m_name + "?");
    return m_available;
  }

  std::string m_name;
  std::vector<std::string>& m_log;
  CGuid m_scheme;
  BOOL m_available = FALSE;
};

class TestGroup : public CSubGroup {
 public:
  explicit TestGroup(std::vector<std::string>& log)
      : CSubGroup(kTestSubgroup), m_first("first", log), m_second("second", log), m_third("third", log) {
    AddSettings({&m_first, &m_second, &m_third});
  }
  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  RecordingSetting m_first;
  RecordingSetting m_second;
  RecordingSetting m_third;
};

class GroupBaseTest : public setting_fixture::SettingTest {
 protected:
  std::vector<std::string> m_log;
  TestGroup m_group{m_log};
};

TEST_F(GroupBaseTest, BindingTheGroupBindsEverySettingInListOrder) {
  EXPECT_EQ(m_group.GetScheme(), NoGuid());
  ASSERT_EQ(m_group.GetSettings().GetSize(), 3);
  EXPECT_EQ(m_group.GetSettings()[0], &m_group.m_first);
  EXPECT_EQ(m_group.GetSettings()[2], &m_group.m_third);

  for (const GUID& scheme : {GUID_TYPICAL_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS}) {
    m_log.clear();
    m_group.SetScheme(G(scheme));
    EXPECT_EQ(m_group.GetScheme(), G(scheme));
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "second", "third"}));
    for (const RecordingSetting* setting : {&m_group.m_first, &m_group.m_second, &m_group.m_third}) {
      EXPECT_EQ(setting->m_scheme, G(scheme)) << setting->m_name;
    }
  }
}

TEST_F(GroupBaseTest, AvailableWhenASettingIsAndTheSubgroupIsNotHidden) {
  enum class Library { Present, NoExport, Missing };
  struct Case {
    const char* name;
    BOOL secondAvailable;
    DWORD attributes;
    Library library;
    BOOL available;
  };
  const Case cases[] = {
      {"no setting available", FALSE, 0, Library::Present, FALSE},
      {"shown subgroup", TRUE, 0, Library::Present, TRUE},
      {"hidden subgroup", TRUE, ATTRIBUTE_HIDE, Library::Present, FALSE},
      {"only the always-on attribute", TRUE, ATTRIBUTE_SHOW_AOAC, Library::Present, TRUE},
      {"no attribute export", TRUE, ATTRIBUTE_HIDE, Library::NoExport, TRUE},
      {"no library", TRUE, ATTRIBUTE_HIDE, Library::Missing, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emu::ResetMachine();
    SetUp();
    ASSERT_TRUE(emu::registry::SetDword(emu::powrprof::SubgroupKey(kTestSubgroup), u"Attributes", c.attributes));
    if (c.library == Library::NoExport) emu::powrprof::RemoveExport("PowerReadSettingAttributes");
    if (c.library == Library::Missing) emu::powrprof::RemoveLibrary();
    m_group.m_second.m_available = c.secondAvailable;
    m_log.clear();
    emu::powrprof::ClearCallLog();

    EXPECT_EQ(m_group.IsAvailable(), c.available);

    // The settings are asked in order up to the first that is available.
    const std::vector<std::string> asked =
        c.secondAvailable ? std::vector<std::string>{"first?", "second?"}
                          : std::vector<std::string>{"first?", "second?", "third?"};
    EXPECT_EQ(m_log, asked);
    const std::vector<emu::powrprof::CallRecord> calls = emu::powrprof::CallLog();
    if (c.secondAvailable && c.library == Library::Present) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].function, "PowerReadSettingAttributes");
      EXPECT_EQ(calls[0].subgroup, kTestSubgroup);
      EXPECT_FALSE(calls[0].setting.has_value());
    } else {
      EXPECT_TRUE(calls.empty());
    }
  }
}

}  // namespace

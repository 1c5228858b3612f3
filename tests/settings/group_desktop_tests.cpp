// The desktop-background group: the slide-show setting on the group's scheme,
// and when the group is offered.
#include <gtest/gtest.h>

#include <memory>

#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CDesktop.h"

namespace {

using emu::powrprof::Line;
using group_fixture::kBalanced;
using setting_fixture::G;

constexpr GUID kSaver = GUID_MAX_POWER_SAVINGS;

DWORD SlideShow(Line line, const GUID& scheme) {
  return emu::powrprof::SchemeValue(line, scheme, GUID_DESKTOP_BACKGROUND_SUBGROUP, GUID_DESKTOP_SLIDESHOW)
      .value_or(0xDEADBEEF);
}

// The group is made once the catalog exists, as its settings list their
// choices when they are made.
class DesktopGroupTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    m_group = std::make_unique<CDesktop>();
  }
  std::unique_ptr<CDesktop> m_group;
};

TEST_F(DesktopGroupTest, TheSlideShowIsReadAndWrittenInTheBoundScheme) {
  ASSERT_EQ(m_group->GetSettings().GetSize(), 1);
  EXPECT_EQ(m_group->GetSettings()[0], &m_group->m_slideShow);

  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, kSaver, GUID_DESKTOP_BACKGROUND_SUBGROUP,
                                            GUID_DESKTOP_SLIDESHOW, 1));
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, kBalanced, GUID_DESKTOP_BACKGROUND_SUBGROUP,
                                            GUID_DESKTOP_SLIDESHOW, 0));
  m_group->SetScheme(G(kSaver));
  EXPECT_EQ(m_group->m_slideShow.GetAcItem()->GetIndex(), 1u);
  m_group->SetScheme(G(kBalanced));
  EXPECT_EQ(m_group->m_slideShow.GetAcItem()->GetIndex(), 0u);

  ASSERT_TRUE(m_group->m_slideShow.WriteDcIndex(1));
  EXPECT_EQ(SlideShow(Line::Dc, kBalanced), 1u);
  EXPECT_EQ(SlideShow(Line::Ac, kSaver), 1u);
  EXPECT_FALSE(m_group->m_slideShow.WriteDcIndex(2));
  EXPECT_EQ(SlideShow(Line::Dc, kBalanced), 1u);
}

TEST_F(DesktopGroupTest, DetachedTheSlideShowAnswersItsPendingChoiceAndThenApplies) {
  m_group->SetScheme(MissingSchemeGuid());
  m_group->m_slideShow.SetPendingAc(1);
  m_group->m_slideShow.SetPendingDc(0);
  emu::powrprof::ClearCallLog();
  EXPECT_EQ(m_group->m_slideShow.GetAcItem()->GetIndex(), 1u);
  EXPECT_EQ(m_group->m_slideShow.GetDcItem()->GetIndex(), 0u);
  EXPECT_TRUE(Calls("PowerRead").empty());

  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, kBalanced, GUID_DESKTOP_BACKGROUND_SUBGROUP,
                                            GUID_DESKTOP_SLIDESHOW, 0));
  m_group->SetScheme(G(kBalanced));
  m_group->m_slideShow.ApplyPending();
  EXPECT_EQ(SlideShow(Line::Ac, kBalanced), 1u);
  EXPECT_EQ(SlideShow(Line::Dc, kBalanced), 0u);
}

TEST_F(DesktopGroupTest, OfferedUnlessTheSubgroupOrItsSettingIsHidden) {
  struct Case {
    const char* name;
    bool hideSubgroup;
    bool hideSetting;
    BOOL available;
  };
  const Case cases[] = {
      {"shown", false, false, TRUE},
      {"hidden subgroup", true, false, FALSE},
      {"hidden slide show", false, true, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD subgroup = c.hideSubgroup ? ATTRIBUTE_HIDE : 0;
    const DWORD setting = c.hideSetting ? ATTRIBUTE_HIDE : 0;
    ASSERT_TRUE(emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_DESKTOP_BACKGROUND_SUBGROUP), u"Attributes",
                                        subgroup));
    ASSERT_TRUE(emu::registry::SetDword(
        emu::powrprof::SettingKey(GUID_DESKTOP_BACKGROUND_SUBGROUP, GUID_DESKTOP_SLIDESHOW), u"Attributes", setting));
    EXPECT_EQ(m_group->IsAvailable(), c.available);
  }
}

}  // namespace

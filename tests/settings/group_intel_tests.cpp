// The Intel graphics group: the graphics power plan on the group's scheme,
// offered only where the graphics driver installed its subgroup.
#include <gtest/gtest.h>

#include "emu/machine.h"
#include "emu/registry.h"
#include "group_base_fixture.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CGfxPowerSettings.h"

namespace {

using emu::powrprof::Line;
using group_fixture::Balanced;
using group_fixture::kBalanced;
using setting_fixture::G;

DWORD PowerPlan(Line line) { return Balanced(line, GUID_INTEL_GRAPHICS_SUBGROUP, GUID_INTEL_GRAPHICS_POWER_PLAN); }

class IntelGraphicsGroupTest : public setting_fixture::SettingTest {};

TEST_F(IntelGraphicsGroupTest, ThePowerPlansIndexIsReadAndWrittenInTheBoundScheme) {
  CGfxPowerSettings group;
  ASSERT_EQ(group.GetSettings().GetSize(), 1);
  EXPECT_EQ(group.GetSettings()[0], &group.m_powerPlan);
  group.SetScheme(G(kBalanced));

  struct Case {
    Line line;
    DWORD index;
  };
  for (const Case c : {Case{Line::Ac, 0}, Case{Line::Dc, 2}, Case{Line::Ac, 1}}) {
    SCOPED_TRACE(c.index);
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(c.line, kBalanced, GUID_INTEL_GRAPHICS_SUBGROUP,
                                              GUID_INTEL_GRAPHICS_POWER_PLAN, c.index));
    const CIndexItem* item = c.line == Line::Ac ? group.m_powerPlan.GetAcItem() : group.m_powerPlan.GetDcItem();
    EXPECT_TRUE(item->IsValid());
    EXPECT_EQ(item->GetIndex(), c.index);
  }

  ASSERT_TRUE(group.m_powerPlan.WriteDcIndex(0));
  EXPECT_EQ(PowerPlan(Line::Dc), 0u);
  EXPECT_FALSE(group.m_powerPlan.WriteAcIndex(3));
  EXPECT_EQ(PowerPlan(Line::Ac), 1u);

  group.SetScheme(MissingSchemeGuid());
  group.m_powerPlan.SetPendingDc(2);
  EXPECT_EQ(group.m_powerPlan.GetDcItem()->GetIndex(), 2u);
}

TEST_F(IntelGraphicsGroupTest, OfferedOnlyWhereTheDriverInstalledTheSubgroup) {
  EXPECT_TRUE(CGfxPowerSettings().IsAvailable());
  ASSERT_TRUE(emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_INTEL_GRAPHICS_SUBGROUP), u"Attributes",
                                      ATTRIBUTE_HIDE));
  EXPECT_FALSE(CGfxPowerSettings().IsAvailable());

  emu::ResetMachine();
  emu::power::InstallDefaultSchemes();
  emu::powrprof::InstallSettingCatalog({.intelGraphics = false, .nvidiaGpu = true});
  CGfxPowerSettings group;
  group.SetScheme(G(kBalanced));
  EXPECT_FALSE(group.IsAvailable());
  EXPECT_FALSE(group.m_powerPlan.GetAcItem()->IsValid());
}

}  // namespace

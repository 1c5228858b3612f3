// The NVIDIA GPU subgroup's index settings: their fixed choices and when they
// are offered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emu/machine.h"
#include "setting_fixture.h"
#include "settings/CDescreteGpuTimeoutPowerSetting.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/CNVidiaHybridGraphicsPowerSetting.h"
#include "win_powrprof.h"

namespace {

using emu::powrprof::Line;
using setting_fixture::G;
using setting_fixture::Str;

const GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;
constexpr char16_t kNlsKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS";

class NVidiaSettingTest : public setting_fixture::SettingTest {
 protected:
  // A machine whose schemes hold no NVIDIA setting.
  static void WithoutNVidiaDriver() {
    emu::ResetMachine();
    emu::power::InstallDefaultSchemes();
    emu::powrprof::InstallSettingCatalog({.intelGraphics = true, .nvidiaGpu = false});
  }
  static void SetNls(bool on) { ASSERT_TRUE(emu::registry::SetString(kNlsKey, u"", on ? u"1" : u"0")); }
};

TEST_F(NVidiaSettingTest, TheHybridGraphicsSettingOffersTwoFixedChoices) {
  UseResourceTexts();
  CNVidiaHybridGraphicsPowerSetting hybrid;
  hybrid.SetScheme(G(kBalanced));
  const auto& items = hybrid.GetItems();
  ASSERT_EQ(items.GetSize(), 2);
  EXPECT_EQ(Str(items[0]->GetName()), u"Integrated GPU");
  EXPECT_EQ(Str(items[1]->GetName()), u"Discrete GPU");
  EXPECT_EQ(items[1]->GetIndex(), 1u);
  EXPECT_EQ(items[1]->GetValue(), 1u);

  ASSERT_TRUE(
      emu::powrprof::SetSchemeValue(Line::Dc, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS, 1));
  EXPECT_EQ(hybrid.GetDcItem(), items[1]);
  ASSERT_TRUE(
      emu::powrprof::SetSchemeValue(Line::Dc, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS, 2));
  EXPECT_EQ(hybrid.GetDcItem(), CInvalidIndexItem::Shared());

  emu::powrprof::ClearCallLog();
  EXPECT_FALSE(hybrid.WriteAcIndex(2));
  EXPECT_TRUE(Calls("PowerWrite").empty());
  ASSERT_TRUE(hybrid.WriteAcValue(0));
  EXPECT_EQ(Scheme(Line::Ac, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS), 0u);
}

TEST_F(NVidiaSettingTest, TheDiscreteGpuTimeoutOffersTenFixedChoices) {
  UseResourceTexts();
  CDescreteGpuTimeoutPowerSetting timeout;
  timeout.SetScheme(G(kBalanced));
  const auto& items = timeout.GetItems();
  ASSERT_EQ(items.GetSize(), 10);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    EXPECT_EQ(items[i]->GetIndex(), static_cast<UINT>(i));
    EXPECT_EQ(items[i]->GetValue(), static_cast<UINT>(i));
  }
  EXPECT_EQ(Str(items[0]->GetName()), u"Immediately");
  EXPECT_EQ(Str(items[9]->GetName()), u"Never turn off");
  ASSERT_TRUE(timeout.WriteDcIndex(9));
  EXPECT_EQ(Scheme(Line::Dc, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_DISCRETE_GPU_TIMEOUT), 9u);
  EXPECT_FALSE(timeout.WriteDcIndex(10));
}

TEST_F(NVidiaSettingTest, OfferedWhenTheBalancedSchemeHoldsTheSetting) {
  struct Case {
    const char* name;
    bool driver;
    bool nls;
    int libraryState;  // 0 present, 1 without the read export, 2 without the library
    bool available;
  };
  const Case cases[] = {
      {"driver", true, false, 0, true},          {"no driver", false, false, 0, false},
      {"no driver, NLS", false, true, 0, true},  {"no library", false, false, 2, true},
      {"no read export", true, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.driver) {
      emu::ResetMachine();
      SetUp();
    } else {
      WithoutNVidiaDriver();
    }
    SetNls(c.nls);
    if (c.libraryState == 1) emu::powrprof::RemoveExport("PowerReadACValueIndex");
    if (c.libraryState == 2) emu::powrprof::RemoveLibrary();
    EXPECT_EQ(CNVidiaHybridGraphicsPowerSetting().IsAvailable() != FALSE, c.available);
    EXPECT_EQ(CDescreteGpuTimeoutPowerSetting().IsAvailable() != FALSE, c.available);
  }
}

// The question is asked of the Balanced scheme, whatever scheme the setting is bound to.
TEST_F(NVidiaSettingTest, AvailabilityAsksTheBalancedScheme) {
  CNVidiaHybridGraphicsPowerSetting hybrid;
  hybrid.SetScheme(G(GUID_MAX_POWER_SAVINGS));
  emu::powrprof::ClearCallLog();
  EXPECT_TRUE(hybrid.IsAvailable());
  const auto log = emu::powrprof::CallLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].function, "PowerReadACValueIndex");
  EXPECT_TRUE(IsEqualGUID(log[0].scheme.value_or(GUID_NULL), kBalanced));
  EXPECT_TRUE(IsEqualGUID(log[0].setting.value_or(GUID_NULL), GUID_NVIDIA_HYBRID_GRAPHICS));
}

}  // namespace

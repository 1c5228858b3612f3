// The hybrid-graphics models on the notebook's GPU: what each machine gets,
// and the NVIDIA model's save, switch and restore of the active scheme's
// hybrid-graphics setting.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "emu/machine.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "emu/sysinfo.h"
#include "notebook/notebook.h"
#include "notebook/profile.h"
#include "platform/CZoltExtDllNvapi.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CNVIDIAHybridGraphicsWithDeepIdle.h"
#include "settings/CreateHybridGraphics.h"

namespace {

using emu::powrprof::Line;

// The model keeps its saved state here: GpuAC and GpuDC hold the old indexes, ChangedGpuAC and
// ChangedGpuDC tell which sides still have to be restored, and ChangedPowerScheme names the scheme
// they belong to.
constexpr char16_t kSaved[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\SwitchableGraphics";
constexpr char16_t kEbl[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife";
constexpr char16_t kBalancedText[] = u"381B4222-F694-41F0-9685-FF5BB260DF2E";
const GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;

// Gives nothing for a missing value or one that is not four bytes long, which lets the tests tell
// "never saved" from a saved 0. Only the size is checked, not the registry type.
std::optional<DWORD> Saved(std::u16string_view name) {
  const auto value = emu::registry::GetValue(kSaved, name);
  if (!value || value->data.size() != 4) return std::nullopt;
  DWORD word = 0;
  std::memcpy(&word, value->data.data(), 4);
  return word;
}

class HybridGraphics : public testing::Test {
 protected:
  void SetUp() override { Install(notebook::DefaultProfile()); }
  // Replaces the whole machine, so a test may call it again for each case. The interface is made
  // last because it belongs to the machine present at that moment, and a change to a profile
  // counts only once it is installed.
  void Install(const notebook::Profile& profile) {
    nvapi_.reset();  // it unloads from the machine it was made on
    emu::ResetMachine();
    notebook::Install(profile);
    SYSTEM_POWER_STATUS status{};
    // Puts the machine on line power. The expected saved values depend on it, as the AC side is
    // then the one that follows the active GPU before saving.
    status.ACLineStatus = 1;
    emu::sysinfo::SetPowerStatus(status);
    nvapi_ = std::make_unique<CZoltExtDllNvapi>();
  }
  static std::optional<DWORD> Gpu(Line line) {
    return emu::powrprof::SchemeValue(line, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS);
  }
  static void SetGpu(DWORD ac, DWORD dc) {
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, kBalanced, GUID_NVIDIA_GPU_SUBGROUP,
                                              GUID_NVIDIA_HYBRID_GRAPHICS, ac));
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, kBalanced, GUID_NVIDIA_GPU_SUBGROUP,
                                              GUID_NVIDIA_HYBRID_GRAPHICS, dc));
  }
  // Builds a new model on each call. What one model saved can reach the next only through the
  // registry and the scheme.
  CNVIDIAHybridGraphicsWithDeepIdle Model() const { return CNVIDIAHybridGraphicsWithDeepIdle(*nvapi_); }

  // The process's own interface belongs to the first machine that asked.
  std::unique_ptr<CZoltExtDllNvapi> nvapi_;
};

TEST_F(HybridGraphics, EachMachineGetsTheModelItsGpuSupports) {
  struct Case {
    const char* name;
    bool gpuLibrary;
    bool switchable;
    bool discreteInUse;
    BOOL capable;
    BOOL discreteActive;
  } cases[] = {
      {"integrated GPU active", true, true, false, TRUE, FALSE},
      {"discrete GPU active", true, true, true, TRUE, TRUE},
      {"no switchable graphics", true, false, false, FALSE, FALSE},
      {"no GPU interface", false, true, false, FALSE, FALSE},
  };
  // Each case gets its own machine. The last one leaves switchable graphics on and removes just
  // the library, so FALSE there comes from the missing interface.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notebook::Profile profile = notebook::DefaultProfile();
    profile.gpuLibrary.installed = c.gpuLibrary;
    profile.gpuLibrary.switchableGraphics = c.switchable;
    profile.gpuLibrary.discreteGpuInUse = c.discreteInUse;
    Install(profile);
    EXPECT_EQ(Model().IsCapable(), c.capable);
    EXPECT_EQ(Model().IsDiscreteGpuActive(), c.discreteActive);
  }
}

TEST_F(HybridGraphics, TheNlsSwitchMakesTheNVidiaModelWithoutAnyGpu) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.gpuLibrary.installed = false;
  // The factory takes no interface from the test. Without this switch the removed library would
  // mean not capable, as the table above shows for a model built directly.
  profile.nlsSwitch = true;
  Install(profile);
  const auto model = CreateHybridGraphics();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->IsCapable());
}

TEST_F(HybridGraphics, SavesOnceSwitchesAndRestoresTheRecordedIndexes) {
  // Both sides start at 1, so the 0 saved for AC can only come from the step that follows the GPU,
  // while the saved 1 for DC is the untouched index.
  SetGpu(1, 1);
  auto model = Model();
  // On line power with the integrated GPU active, the AC side first follows
  // the GPU (0); that is what gets saved.
  ASSERT_TRUE(model.SaveAndSetGpu(TRUE));
  EXPECT_EQ(Gpu(Line::Ac), 1u);
  EXPECT_EQ(Gpu(Line::Dc), 1u);
  EXPECT_EQ(Saved(u"GpuAC"), 0u);
  EXPECT_EQ(Saved(u"GpuDC"), 1u);
  EXPECT_TRUE(model.IsSchemeChanged(kBalancedText));
  // The same GUID in lower case does not match: the recorded scheme is compared as text, so
  // callers have to pass it in upper case without braces.
  EXPECT_FALSE(model.IsSchemeChanged(u"381b4222-f694-41f0-9685-ff5bb260df2e"));

  // Switches a second time with a state already saved. Both sides go to 0, but GpuDC must keep 1,
  // or the restore below would bring back the model's own setting instead of the user's.
  ASSERT_TRUE(model.SaveAndSetGpu(FALSE));
  EXPECT_EQ(Gpu(Line::Ac), 0u);
  EXPECT_EQ(Gpu(Line::Dc), 0u);
  EXPECT_EQ(Saved(u"GpuDC"), 1u) << "a saved state is never overwritten";

  model.Restore(TRUE);
  EXPECT_EQ(Gpu(Line::Ac), 0u);
  EXPECT_EQ(Gpu(Line::Dc), 1u);
  // Clearing the marks ends the saved state: the scheme no longer counts as changed.
  EXPECT_EQ(Saved(u"ChangedGpuAC"), 0u);
  EXPECT_EQ(Saved(u"ChangedGpuDC"), 0u);
  EXPECT_FALSE(model.IsSchemeChanged(kBalancedText));
}

TEST_F(HybridGraphics, RestoreWritesOnlyTheSidesItSavedAndOnlyIntoARealScheme) {
  struct Case {
    const char* name;
    std::u16string recorded;
    bool written;
  } cases[] = {
      {"recorded scheme", kBalancedText, true},
      {"nothing recorded", u"", false},
      {"all-zero GUID", u"00000000-0000-0000-0000-000000000000", false},
      {"missing-scheme marker", std::u16string(static_cast<LPCWSTR>(GuidToString(MissingSchemeGuid().Value()))),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts over with a new machine, so neither the registry values nor the indexes of the
    // previous case are carried along.
    SetUp();
    SetGpu(0, 0);
    ASSERT_TRUE(emu::registry::SetString(kSaved, u"ChangedPowerScheme", c.recorded));
    ASSERT_TRUE(emu::registry::SetDword(kSaved, u"ChangedGpuAC", 1));
    ASSERT_TRUE(emu::registry::SetDword(kSaved, u"GpuAC", 1));
    // GpuDC is recorded but ChangedGpuDC is left out on purpose. The DC index must therefore stay
    // 0 even in the case that restores.
    ASSERT_TRUE(emu::registry::SetDword(kSaved, u"GpuDC", 1));
    Model().Restore(TRUE);
    EXPECT_EQ(Gpu(Line::Ac), c.written ? 1u : 0u);
    EXPECT_EQ(Gpu(Line::Dc), 0u);
    // The mark is cleared only when something was written back. In the three refused cases it
    // remains 1.
    EXPECT_EQ(Saved(u"ChangedGpuAC"), c.written ? 0u : 1u);
  }
}

TEST_F(HybridGraphics, SwitchesWithoutSavingWhereTheBatteryLifeModeChangedTheScheme) {
  SetGpu(1, 1);
  ASSERT_TRUE(emu::registry::SetDword(kEbl, u"IsCapable", 1));
  ASSERT_TRUE(emu::registry::SetDword(kEbl, u"EnableTempSettings", 1));
  ASSERT_TRUE(emu::registry::SetString(std::u16string(kEbl) + u"\\Original", u"",
                                       u"{381B4222-F694-41F0-9685-FF5BB260DF2E}"));
  ASSERT_TRUE(emu::registry::SetDword(std::u16string(kEbl) + u"\\Original", u"IsChangedGpuDC", 1));
  // The indexes go from 1 to 0 although nothing is saved, so the mode suppresses the record and
  // not the switch.
  ASSERT_TRUE(Model().SaveAndSetGpu(FALSE));
  EXPECT_EQ(Gpu(Line::Ac), 0u);
  EXPECT_EQ(Gpu(Line::Dc), 0u);
  // With no scheme recorded, a later Restore has nothing to write back, as the "nothing recorded"
  // case above shows.
  EXPECT_FALSE(emu::registry::GetValue(kSaved, u"ChangedPowerScheme").has_value());
  EXPECT_FALSE(Saved(u"ChangedGpuAC").has_value());

  // Once the mode is off, the same switch saves.
  ASSERT_TRUE(emu::registry::SetDword(kEbl, u"EnableTempSettings", 0));
  // Only EnableTempSettings was changed. The other battery-life values are still in place and do
  // not prevent saving on their own.
  ASSERT_TRUE(Model().SaveAndSetGpu(TRUE));
  EXPECT_EQ(Saved(u"ChangedGpuAC"), 1u);
}

}  // namespace

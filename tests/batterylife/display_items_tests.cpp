// The display-off, discrete-GPU and AMD switchable-graphics items against the
// default notebook's schemes and graphics.
#include <gtest/gtest.h>

#include <memory>

#include "batterylife/CDisableDiscreteGpu.h"
#include "batterylife/CDisablePerformanceGfx.h"
#include "batterylife/CTurnOffDisplay.h"
#include "display_item_fixture.h"
#include "notebook/switchable_graphics_library.h"
#include "platform/CZoltExtDllNvapi.h"
#include "settings/CNVIDIAHybridGraphicsWithDeepIdle.h"

namespace {

using display_items::kBalanced;
using display_items::kBalancedText;
using display_items::kPowerSaver;
using emu::powrprof::Line;

class TurnOffDisplay : public display_items::DisplayItemTest {
 protected:
  std::optional<DWORD> Timeout(Line line, const GUID& scheme) {
    return Scheme(line, scheme, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT);
  }
};

TEST_F(TurnOffDisplay, ShortensTheBatteryTimeoutAndPutsItBack) {
  // 600 seconds differs from the 30 that Apply writes, so a missing save, change or restore would
  // each show in the checks below.
  SetScheme(Line::Dc, kBalanced, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT, 600);
  // The AC value is read rather than set: the item may change the battery side only, so this value
  // has to come through both Apply and Restore untouched.
  const auto ac = Timeout(Line::Ac, kBalanced);
  CTurnOffDisplay item;
  ASSERT_TRUE(item.IsCapable());
  Enable(item.GetValueName());
  // No mode runs here to record the scheme, so the test records it before the item is used.
  // Restore needs it to know which scheme the saved time belongs to.
  RecordScheme(kBalancedText);

  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_EQ(Original(u"TurnoffDisplay"), 600u);
  ASSERT_TRUE(item.Apply());
  EXPECT_EQ(Timeout(Line::Dc, kBalanced), 30u);
  EXPECT_EQ(Timeout(Line::Ac, kBalanced), ac);
  ASSERT_TRUE(item.Restore());
  EXPECT_EQ(Timeout(Line::Dc, kBalanced), 600u);
  EXPECT_EQ(Timeout(Line::Ac, kBalanced), ac);
}

TEST_F(TurnOffDisplay, RestoresIntoTheRecordedSchemeWithoutActivatingAnother) {
  SetScheme(Line::Dc, kBalanced, GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT, 600);
  CTurnOffDisplay item;
  Enable(item.GetValueName());
  RecordScheme(kBalancedText);
  ASSERT_TRUE(item.SaveOriginal());
  ASSERT_TRUE(item.Apply());
  const auto saverDc = Timeout(Line::Dc, kPowerSaver);
  // Another scheme becomes active between Apply and Restore. The saved 600 still has to go into
  // Balanced, the recorded scheme, and the saver's own timeout must stay as it was.
  ASSERT_TRUE(emu::power::SetActiveScheme(emu::power::kPowerSaverScheme));
  // Cleared after the test's own activation, so that the log holds only what Restore calls.
  emu::powrprof::ClearCallLog();

  EXPECT_TRUE(item.Restore());
  EXPECT_EQ(Timeout(Line::Dc, kBalanced), 600u);
  EXPECT_EQ(Timeout(Line::Dc, kPowerSaver), saverDc);
  for (const auto& call : emu::powrprof::CallLog()) EXPECT_NE(call.function, "PowerSetActiveScheme");
}

TEST_F(TurnOffDisplay, ARestoreWithoutARecordedSchemeOrTimeFails) {
  CTurnOffDisplay item;
  Enable(item.GetValueName());
  RecordScheme(kBalancedText);
  // The scheme is recorded but no time was saved. Restore then has to fail and leave the timeout
  // alone, not treat the missing time as 0.
  const auto before = Timeout(Line::Dc, kBalanced);
  EXPECT_FALSE(item.Restore());
  EXPECT_EQ(Timeout(Line::Dc, kBalanced), before) << "no time of 0 seconds written";

  // Now the reverse case: deleting the key drops the recorded scheme, and only a time of 600 is
  // put back. A time without its scheme is not enough either.
  ASSERT_TRUE(emu::registry::DeleteKeyTree(display_items::kUserOriginal));
  ASSERT_TRUE(emu::registry::SetDword(display_items::kUserOriginal, u"TurnoffDisplay", 600));
  EXPECT_FALSE(item.Restore());
}

// The process's GPU interface belongs to the first machine that asked for
// it, so each test asks through its own.
class DisableDiscreteGpu : public display_items::DisplayItemTest {
 protected:
  void TearDown() override { nvapi_.reset(); }
  // Made once per machine: the interface unloads from the machine it was made on.
  std::unique_ptr<CDisableDiscreteGpu> MakeItem() {
    // Repeated calls within one test share the interface. A test that installs another machine has
    // to reset nvapi_ first, or the next item would still ask through the old one.
    if (!nvapi_) nvapi_ = std::make_unique<CZoltExtDllNvapi>();
    return std::make_unique<CDisableDiscreteGpu>(std::make_unique<CNVIDIAHybridGraphicsWithDeepIdle>(*nvapi_));
  }
  std::unique_ptr<CZoltExtDllNvapi> nvapi_;
  std::optional<DWORD> Gpu(Line line) {
    return Scheme(line, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS);
  }
  std::optional<DWORD> DeepIdle(Line line) {
    return Scheme(line, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_GPU_DEEP_IDLE);
  }
  void Prime() {
    SetScheme(Line::Ac, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS, 1);
    SetScheme(Line::Dc, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS, 1);
    // Deep idle gets 7 on AC and 5 on battery so that a restore which swapped the two lines would
    // be noticed. The GPU setting starts at 1 on both because Apply writes 0.
    SetScheme(Line::Ac, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_GPU_DEEP_IDLE, 7);
    SetScheme(Line::Dc, kBalanced, GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_GPU_DEEP_IDLE, 5);
    RecordScheme(kBalancedText);
  }
};

TEST_F(DisableDiscreteGpu, CapableWhereTheGraphicsSwitch) {
  Enable(u"DisableDiscreteGpu");
  EXPECT_TRUE(MakeItem()->IsCapable());
  notebook::Profile profile = notebook::DefaultProfile();
  profile.gpuLibrary.switchableGraphics = false;
  // The item made above died at the end of its statement, so nothing uses the interface any more.
  // It has to go before Install replaces the machine, and MakeItem then makes a new one on the new
  // machine.
  nvapi_.reset();
  Install(profile);
  Enable(u"DisableDiscreteGpu");
  const auto item = MakeItem();
  EXPECT_FALSE(item->IsCapable());
  EXPECT_EQ(item->IsEnabled(), 0u);
  // An item without a graphics object is allowed and simply reports that it is not capable.
  EXPECT_FALSE(CDisableDiscreteGpu(nullptr).IsCapable());
}

TEST_F(DisableDiscreteGpu, TurnsTheGpuAndDeepIdleOffAndPutsBothBack) {
  Prime();
  const auto owned = MakeItem();
  CDisableDiscreteGpu& item = *owned;
  ASSERT_TRUE(item.IsCapable());
  Enable(item.GetValueName());
  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_EQ(Original(u"IsChangedGpuAC"), 1u);
  EXPECT_EQ(Original(u"IsChangedGpuDC"), 1u);
  EXPECT_TRUE(CDisableDiscreteGpu::IsGpuChangedForScheme(u"381B4222-F694-41F0-9685-FF5BB260DF2E"));
  // The scheme is compared as text with its case: the same GUID in lower case does not match. The
  // argument also carries no braces, unlike the text RecordScheme stored.
  EXPECT_FALSE(CDisableDiscreteGpu::IsGpuChangedForScheme(u"381b4222-f694-41f0-9685-ff5bb260df2e"));

  ASSERT_TRUE(item.Apply());
  EXPECT_EQ(Gpu(Line::Ac), 0u);
  EXPECT_EQ(Gpu(Line::Dc), 0u);
  EXPECT_EQ(DeepIdle(Line::Ac), 0u);
  EXPECT_EQ(DeepIdle(Line::Dc), 0u);

  ASSERT_TRUE(item.Restore());
  EXPECT_EQ(Gpu(Line::Ac), 1u);
  EXPECT_EQ(Gpu(Line::Dc), 1u);
  EXPECT_EQ(DeepIdle(Line::Ac), 7u);
  EXPECT_EQ(DeepIdle(Line::Dc), 5u);
  // Restore also clears the changed flag, so the scheme no longer counts as changed by this item.
  // A flag left at 1 would keep claiming a change that has been undone.
  EXPECT_EQ(Original(u"IsChangedGpuAC"), 0u);
  EXPECT_FALSE(CDisableDiscreteGpu::IsGpuChangedForScheme(u"381B4222-F694-41F0-9685-FF5BB260DF2E"));
}

TEST_F(DisableDiscreteGpu, ARestoreWithNothingSavedWritesNothing) {
  Prime();
  const auto owned = MakeItem();
  // The flag claims a GPU change, but no original values were saved with it. Restore must report
  // failure and leave the scheme as Prime set it, here 1, 7 and 5.
  ASSERT_TRUE(emu::registry::SetDword(display_items::kUserOriginal, u"IsChangedGpuAC", 1));
  EXPECT_FALSE(owned->Restore());
  EXPECT_EQ(Gpu(Line::Ac), 1u);
  EXPECT_EQ(DeepIdle(Line::Ac), 7u);
  EXPECT_EQ(DeepIdle(Line::Dc), 5u);
}

TEST_F(DisableDiscreteGpu, LeavesTheGpuSettingToTheFeatureThatChangedItFirst) {
  Prime();
  // The switchable-graphics feature recorded the Balanced scheme's setting.
  constexpr char16_t kSwitchable[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\SwitchableGraphics";
  // This feature's record holds the GUID without braces, while the battery-life record made by
  // Prime has them. Both name the Balanced scheme.
  ASSERT_TRUE(emu::registry::SetString(kSwitchable, u"ChangedPowerScheme", u"381B4222-F694-41F0-9685-FF5BB260DF2E"));
  ASSERT_TRUE(emu::registry::SetDword(kSwitchable, u"ChangedGpuAC", 1));
  const auto owned = MakeItem();
  CDisableDiscreteGpu& item = *owned;
  Enable(item.GetValueName());
  ASSERT_TRUE(item.SaveOriginal());
  // A missing flag and a stored 0 both mean that this item did not take over the GPU setting, so
  // value_or accepts either. The other feature marked only the AC side, yet neither line is
  // claimed.
  EXPECT_EQ(Original(u"IsChangedGpuAC").value_or(0), 0u);
  EXPECT_EQ(Original(u"IsChangedGpuDC").value_or(0), 0u);
  ASSERT_TRUE(item.Apply());
  ASSERT_TRUE(item.Restore());
  // Apply still turned the GPU setting from 1 to 0, but Restore leaves it there, because its
  // original belongs to the other feature. Deep idle is this item's own change and returns to 7
  // and 5.
  EXPECT_EQ(Gpu(Line::Ac), 0u);
  EXPECT_EQ(DeepIdle(Line::Ac), 7u);
  EXPECT_EQ(DeepIdle(Line::Dc), 5u);
}

using DisablePerformanceGfx = display_items::DisplayItemTest;

TEST_F(DisablePerformanceGfx, IsNeverCapableButSavesTheActiveGpu) {
  struct Case {
    const char* name;
    bool installed;
    bool exported;
    std::vector<DWORD> adapters;
    DWORD saved;
    // The number of queries made for the active GPU. One that answers at once takes a single call;
    // with no answer the item asks eleven times, then saves 0.
    size_t calls;
  } cases[] = {
      {"no library", false, true, {}, 0, 0},
      {"no export", true, false, {2}, 0, 0},
      {"first adapter answers", true, true, {2}, 2, 1},
      {"no adapter answers: eleven calls", true, true, {}, 0, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notebook::Profile profile = notebook::DefaultProfile();
    profile.switchableGraphics.installed = c.installed;
    profile.switchableGraphics.activeGpuExport = c.exported;
    profile.switchableGraphics.adapters = c.adapters;
    // A new machine for each case also starts the call count from zero. Carried over, the last
    // case would read 12 instead of 11.
    Install(profile);
    CDisablePerformanceGfx item;
    Enable(item.GetValueName());
    EXPECT_FALSE(item.IsCapable());
    EXPECT_EQ(item.IsEnabled(), 0u);
    // Saving succeeds even though the item is not capable, and when no GPU can be read it stores 0
    // rather than nothing.
    ASSERT_TRUE(item.SaveOriginal());
    EXPECT_EQ(Original(u"DisablePerformanceGfx"), c.saved);
    EXPECT_EQ(notebook::ActiveGpuCalls().size(), c.calls);
    // SetResult reports success but does not keep the 1 it is given: the stored result reads 0, so
    // the item never appears as applied.
    ASSERT_TRUE(item.SetResult(1));
    EXPECT_EQ(display_items::Dword(display_items::kUserResult, u"DisablePerformanceGfx"), 0u);
  }
}

}  // namespace

// The colour-depth and refresh-rate items against the default notebook's
// panel (1920x1080 at 32 and 16 bits, 60 and 40 Hz).
#include <gtest/gtest.h>

#include "batterylife/CChangeColorDepth.h"
#include "batterylife/CMinRefreshRate.h"
#include "control/CKZTInfo.h"
#include "display_item_fixture.h"
#include "emu/user.h"

namespace {

using display_items::kUserOriginal;

class DisplayModeItem : public display_items::DisplayItemTest {
 protected:
  static DWORD Depth() { return emu::user::CurrentMode().bitsPerPel; }
  static DWORD Rate() { return emu::user::CurrentMode().frequency; }
  static void SetMode(DWORD depth, DWORD rate) {
    // Starting from the current mode keeps the resolution, so only depth and rate differ
    // afterwards.
    emu::user::DisplayMode mode = emu::user::CurrentMode();
    mode.bitsPerPel = depth;
    mode.frequency = rate;
    emu::user::SetCurrentMode(mode);
  }
};

TEST_F(DisplayModeItem, ColorDepthGoesTo16BitsAndBack) {
  CChangeColorDepth item;
  ASSERT_TRUE(item.IsCapable());
  EXPECT_EQ(item.GetResult(), 1u) << "no Result stored yet";
  // The saving depends on the present depth: 100 at 32 bits, and 0 once the panel is at 16, where
  // nothing is left to gain.
  EXPECT_EQ(item.GetSavedPower(), 100u);
  Enable(item.GetValueName());
  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_EQ(Original(u"ChangeColorDepth"), 32u);

  ASSERT_TRUE(item.Apply());
  EXPECT_EQ(Depth(), 16u);
  EXPECT_EQ(Rate(), 60u);
  EXPECT_EQ(item.GetSavedPower(), 0u);
  // With the log emptied, the check below proves that a second Apply succeeds without asking for
  // any mode change.
  emu::user::ClearDisplayChanges();
  EXPECT_TRUE(item.Apply()) << "already at 16 bits";
  EXPECT_TRUE(emu::user::DisplayChanges().empty());

  ASSERT_TRUE(item.Restore());
  EXPECT_EQ(Depth(), 32u);
  // The restored depth must also be in the stored mode, not only in the one now showing.
  EXPECT_EQ(emu::user::RegistryMode().bitsPerPel, 32u);
}

TEST_F(DisplayModeItem, ColorDepthFailuresChangeNothing) {
  CChangeColorDepth item;
  Enable(item.GetValueName());

  // Nothing saved: nothing to restore, and no refused calls at 0 bits.
  SetMode(16, 60);
  EXPECT_FALSE(item.Restore());
  EXPECT_TRUE(emu::user::DisplayChanges().empty());
  EXPECT_EQ(Depth(), 16u);

  SetMode(32, 60);
  // The refusal is set up before the call it is meant for. Apply passes the failure on, and the
  // panel stays at 32 bits.
  emu::user::InjectNextChangeResult(DISP_CHANGE_FAILED);
  EXPECT_FALSE(item.Apply());
  EXPECT_EQ(Depth(), 32u);

  emu::user::FailNextEnum(ERROR_GEN_FAILURE);
  EXPECT_FALSE(item.SaveOriginal());
  // If the current mode cannot be read, no value may be written. A made-up original would later be
  // taken by Restore as a real depth.
  EXPECT_FALSE(emu::registry::GetValue(kUserOriginal, u"ChangeColorDepth").has_value());
  // Set again because SaveOriginal has used up the failure injected above.
  emu::user::FailNextEnum(ERROR_GEN_FAILURE);
  EXPECT_FALSE(item.IsCapable());
}

TEST_F(DisplayModeItem, ARefusedColorDepthRestoreTriesElevenTimesASecondApart) {
  CChangeColorDepth item;
  Enable(item.GetValueName());
  // A depth the panel does not offer is refused every time.
  ASSERT_TRUE(emu::registry::SetDword(kUserOriginal, u"ChangeColorDepth", 24));
  emu::user::ClearDisplayChanges();
  const ULONGLONG start = GetTickCount64();
  EXPECT_FALSE(item.Restore());
  // Eleven tries have ten waits of 1,000 ms between them, which gives 10,000 ms and no wait after
  // the last try. The exact comparison works because the clock is virtual.
  EXPECT_EQ(GetTickCount64() - start, 10'000u);
  EXPECT_EQ(emu::user::DisplayChanges().size(), 11u);
  EXPECT_EQ(Depth(), 32u);
}

TEST_F(DisplayModeItem, RefreshRateIsNeverCapableButEstimatesAndSaves) {
  CMinRefreshRate item;
  Enable(item.GetValueName());
  EXPECT_FALSE(item.IsCapable());
  EXPECT_EQ(item.IsEnabled(), 0u);
  // The power figures live in the CKZTInfo singleton and have to be read from this machine before
  // the item can estimate.
  ASSERT_TRUE(CKZTInfo::GetInstance().RefreshCapabilities());
  ASSERT_TRUE(item.IsEstimable());
  const DWORD figure = CKZTInfo::GetInstance().GetRefreshRatePower(4, 1);
  // Without this check, a figure of 0 would let the comparison below pass even if the item
  // estimated nothing.
  ASSERT_NE(figure, 0u);
  EXPECT_EQ(item.GetSavedPower(), figure) << "60 Hz, 40 Hz offered";
  ASSERT_TRUE(item.SaveOriginal());
  // The saved original is 1, not a rate in hertz. The restore test below feeds in the same 1 and
  // gets 60 Hz back.
  EXPECT_EQ(Original(u"MinimizeRefreshRate"), 1u);
  SetMode(32, 40);
  EXPECT_EQ(item.GetSavedPower(), 0u) << "already at the lowest";

  notebook::Profile profile = notebook::DefaultProfile();
  profile.display.refreshRates = {60};
  Install(profile);
  EXPECT_EQ(CMinRefreshRate().GetSavedPower(), 0u) << "a single rate offers nothing to switch to";
}

TEST_F(DisplayModeItem, RefreshRateRestoresOnlyASavedRate) {
  CMinRefreshRate item;
  // 40 Hz is set so that a restore to 60 would be visible; with nothing saved, the rate has to
  // stay at 40.
  SetMode(32, 40);
  EXPECT_FALSE(item.Restore()) << "nothing saved";
  EXPECT_EQ(Rate(), 40u);
  ASSERT_TRUE(emu::registry::SetDword(kUserOriginal, u"MinimizeRefreshRate", 1));
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(item.Restore());
  EXPECT_EQ(Rate(), 60u);
  // A successful restore takes exactly two seconds of virtual time.
  EXPECT_EQ(GetTickCount64() - start, 2'000u);
}

}  // namespace

/*
 * Installs simulated notebook displays and checks the resulting mode list and current mode, both
 * through the Windows display calls and through the emulator's accessors. Each test installs its
 * own configuration first, because the mode in force is shared emulator state that the later calls
 * and state keys read or change. Enumerated gathers the mode list for comparison by whole
 * DisplayMode values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/user.h"
#include "notebook/display.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

using emu::user::DisplayMode;

std::vector<DisplayMode> Enumerated() {
  std::vector<DisplayMode> modes;
  DEVMODEW record{};
  record.dmSize = sizeof(record);
  // Mode indexes run up from 0, and the first index the call refuses ends the list.
  for (DWORD n = 0; EnumDisplaySettingsExW(nullptr, n, &record, 0); ++n) {
    modes.push_back({record.dmPelsWidth, record.dmPelsHeight, record.dmBitsPerPel, record.dmDisplayFrequency, 0});
  }
  return modes;
}

TEST(NotebookDisplay, OffersEveryResolutionDepthAndRateItLists) {
  notebook::DisplayConfig config;
  config.resolutions = {{1920, 1080}, {1366, 768}};
  config.colourDepths = {32, 16};
  config.refreshRates = {60, 50, 40};
  config.current = {1366, 768, 16, 50, 0};
  notebook::InstallDisplay(config);
  const auto modes = Enumerated();
  // 2 resolutions x 2 depths x 3 rates = 12. The rate varies fastest, then the depth, so index 3
  // is the first rate at the second depth.
  ASSERT_EQ(modes.size(), 12u);
  EXPECT_EQ(modes.front(), (DisplayMode{1920, 1080, 32, 60, 0}));
  EXPECT_EQ(modes[1], (DisplayMode{1920, 1080, 32, 50, 0}));
  EXPECT_EQ(modes[3], (DisplayMode{1920, 1080, 16, 60, 0}));
  EXPECT_EQ(modes.back(), (DisplayMode{1366, 768, 16, 40, 0}));
  EXPECT_EQ(emu::user::CurrentMode(), config.current);
  EXPECT_EQ(emu::user::RegistryMode(), config.current);
}

TEST(NotebookDisplay, TheDefaultPanelRunsAtSixtyAndForty) {
  notebook::InstallDisplay({});
  EXPECT_EQ(emu::user::CurrentMode(), (DisplayMode{1920, 1080, 32, 60, 0}));
  DEVMODEW record{};
  record.dmSize = sizeof(record);
  // Naming just the frequency leaves size and depth to the current mode, so their zeros in the
  // record do not count.
  record.dmFields = DM_DISPLAYFREQUENCY;
  for (DWORD rate : {40u, 50u}) {
    record.dmDisplayFrequency = rate;
    // CDS_TEST asks without switching, so both rates are judged against the same current mode.
    EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &record, nullptr, CDS_TEST, nullptr),
              rate == 40 ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE)
        << rate;
  }
}

TEST(NotebookDisplay, TheRefreshKeyTakesOnlyRatesOfTheCurrentMode) {
  notebook::DisplayConfig config;
  config.refreshRates = {60, 40};
  notebook::InstallDisplay(config);
  std::string error;
  EXPECT_TRUE(notebook::SetStateKey("display.refresh", "40", error)) << error;
  EXPECT_EQ(emu::user::CurrentMode().frequency, 40u);
  // "40Hz" starts with a rate that is offered, so its refusal shows that the whole text has to be
  // a number.
  for (const char* bad : {"50", "75", "sixty", "40Hz", ""}) {
    EXPECT_FALSE(notebook::SetStateKey("display.refresh", bad, error)) << bad;
  }
  EXPECT_EQ(emu::user::CurrentMode().frequency, 40u);
  for (const auto& k : notebook::StateKeys()) {
    if (k.key == "display.refresh") {
      EXPECT_EQ(k.get(), "40");
    }
  }
}

TEST(NotebookDisplay, TheDepthKeyTakesOnlyDepthsOfTheCurrentResolutionAndRate) {
  notebook::DisplayConfig config;
  config.colourDepths = {32, 16};
  notebook::InstallDisplay(config);
  std::string error;
  EXPECT_TRUE(notebook::SetStateKey("display.depth", "16", error)) << error;
  EXPECT_EQ(emu::user::CurrentMode().bitsPerPel, 16u);
  EXPECT_EQ(emu::user::CurrentMode().frequency, 60u);
  for (const char* bad : {"24", "8", "", "16bit"}) {
    EXPECT_FALSE(notebook::SetStateKey("display.depth", bad, error)) << bad;
  }
  EXPECT_EQ(emu::user::CurrentMode().bitsPerPel, 16u);
}

}  // namespace

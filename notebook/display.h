// The notebook's built-in panel as the primary display: every resolution at
// every colour depth and refresh rate the config lists, and the mode it starts in.
#pragma once
#include <vector>

#include "emu/user.h"

namespace notebook {

struct Resolution {
  DWORD width = 0;
  DWORD height = 0;
};

struct DisplayConfig {
  std::vector<Resolution> resolutions = {{1920, 1080}, {1600, 900}, {1366, 768}};
  std::vector<DWORD> colourDepths = {32, 16};
  // Of the rates the system knows (60, 50, 40 Hz), those the panel can drive.
  std::vector<DWORD> refreshRates = {60, 40};
  emu::user::DisplayMode current = {1920, 1080, 32, 60, 0};
};

// The modes in enumeration order: by resolution, then colour depth, then rate.
std::vector<emu::user::DisplayMode> DisplayModes(const DisplayConfig& config);

// Sets the display's modes and current mode, and registers the state keys
// "display.refresh" (the current mode's rate) and "display.depth" (its bits
// per pixel).
void InstallDisplay(const DisplayConfig& config);

}  // namespace notebook

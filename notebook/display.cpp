/*
 * Builds the list of modes a display offers and lets state keys change one field of the current
 * mode at a time. InstallDisplay hands the modes to the emulated system and registers two keys
 * made by ModeFieldKey. A write to a key parses the text, tries the value in a copy of the current
 * mode, and asks Offers whether the system enumerates the result.
 */
#include "display.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "state_keys.h"

namespace notebook {
namespace {

// Whether the display offers the wanted mode.
bool Offers(const emu::user::DisplayMode& wanted) {
  DEVMODEW mode{};
  // The enumeration call reads the structure's size, so it has to be set first.
  mode.dmSize = sizeof(mode);
  for (DWORD number = 0; EnumDisplaySettingsExW(nullptr, number, &mode, 0); ++number) {
    if (mode.dmPelsWidth == wanted.width && mode.dmPelsHeight == wanted.height &&
        mode.dmBitsPerPel == wanted.bitsPerPel && mode.dmDisplayFrequency == wanted.frequency) {
      return true;
    }
  }
  return false;
}

// A key on one field of the current mode; a value must leave a mode the display offers.
StateKey ModeFieldKey(std::string name, std::string help, DWORD emu::user::DisplayMode::*field) {
  StateKey k;
  k.key = name;
  k.help = std::move(help);
  k.get = [field] { return std::to_string(emu::user::CurrentMode().*field); };
  k.set = [name, field](const std::string& text, std::string& error) {
    DWORD value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Works on a copy, so a refused value leaves the current mode alone. With the default config,
    // the refresh key takes "40" but refuses "50", which no mode has, and "60Hz", where parsing
    // stops before the end.
    emu::user::DisplayMode mode = emu::user::CurrentMode();
    mode.*field = value;
    if (ec != std::errc() || end != text.data() + text.size() || !Offers(mode)) {
      error = name + " takes a value the current mode offers, not '" + text + "'";
      return false;
    }
    emu::user::SetCurrentMode(mode);
    return true;
  };
  return k;
}

}  // namespace

std::vector<emu::user::DisplayMode> DisplayModes(const DisplayConfig& config) {
  std::vector<emu::user::DisplayMode> modes;
  for (const auto& resolution : config.resolutions) {
    for (DWORD depth : config.colourDepths) {
      // The defaults give 3 x 2 x 2 = 12 modes; 1600x900 at 16 bits and 40 Hz is number 7,
      // counting from 0.
      for (DWORD rate : config.refreshRates) modes.push_back({resolution.width, resolution.height, depth, rate, 0});
    }
  }
  return modes;
}

void InstallDisplay(const DisplayConfig& config) {
  emu::user::SetDisplayModes(DisplayModes(config), config.current);
  RegisterStateKey(ModeFieldKey("display.refresh",
                                "refresh rate of the current mode in Hz, one the mode's resolution and depth offer",
                                &emu::user::DisplayMode::frequency));
  RegisterStateKey(ModeFieldKey("display.depth",
                                "colour depth of the current mode in bits per pixel, one the mode's resolution and rate offer",
                                &emu::user::DisplayMode::bitsPerPel));
}

}  // namespace notebook

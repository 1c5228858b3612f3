#include "display.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "state_keys.h"

namespace notebook {
namespace {

// Whether the display offers the mode's resolution and depth at this rate.
bool Offers(const emu::user::DisplayMode& current, DWORD rate) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  for (DWORD number = 0; EnumDisplaySettingsExW(nullptr, number, &mode, 0); ++number) {
    if (mode.dmPelsWidth == current.width && mode.dmPelsHeight == current.height &&
        mode.dmBitsPerPel == current.bitsPerPel && mode.dmDisplayFrequency == rate) {
      return true;
    }
  }
  return false;
}

StateKey RefreshKey() {
  StateKey k;
  k.key = "display.refresh";
  k.help = "refresh rate of the current mode in Hz, one the mode's resolution and depth offer";
  k.get = [] { return std::to_string(emu::user::CurrentMode().frequency); };
  k.set = [](const std::string& text, std::string& error) {
    DWORD rate = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rate);
    emu::user::DisplayMode mode = emu::user::CurrentMode();
    if (ec != std::errc() || end != text.data() + text.size() || !Offers(mode, rate)) {
      error = "display.refresh takes a rate the current mode offers, not '" + text + "'";
      return false;
    }
    mode.frequency = rate;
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
      for (DWORD rate : config.refreshRates) modes.push_back({resolution.width, resolution.height, depth, rate, 0});
    }
  }
  return modes;
}

void InstallDisplay(const DisplayConfig& config) {
  emu::user::SetDisplayModes(DisplayModes(config), config.current);
  RegisterStateKey(RefreshKey());
}

}  // namespace notebook

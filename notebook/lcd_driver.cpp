/*
 * Registers the LCD device with a handler that copies the configured level table into the caller's
 * buffer, or removes the device when the config says it is absent.
 */
#include "lcd_driver.h"

#include <algorithm>

#include "emu/devices.h"
#include "windows.h"

namespace notebook {

void InstallLcdDriver(const LcdDriverConfig& config) {
  if (!config.present) {
    emu::devices::RemoveDevice(kLcdDevice);
    return;
  }
  emu::devices::RegisterDevice(
      kLcdDevice,
      [levels = config.levels](DWORD code, std::span<const BYTE>, std::span<BYTE> output) -> emu::devices::ControlAnswer {
        if (code != IOCTL_VIDEO_QUERY_SUPPORTED_BRIGHTNESS) return {ERROR_INVALID_FUNCTION, 0};
        // Eight levels need 8 bytes; a shorter buffer is left untouched.
        if (output.size() < levels.size()) return {ERROR_INSUFFICIENT_BUFFER, 0};
        std::copy(levels.begin(), levels.end(), output.begin());
        return {ERROR_SUCCESS, static_cast<DWORD>(levels.size())};
      });
}

}  // namespace notebook

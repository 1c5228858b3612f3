// The LCD driver, device "\\.\LCD": it answers the query of supported
// brightness levels with its level table, one byte (a percent) per level.
#pragma once
#include <vector>

#include "win_types.h"

namespace notebook {

inline constexpr char16_t kLcdDevice[] = u"LCD";

struct LcdDriverConfig {
  bool present = true;
  // Eight levels, one for each of the firmware's brightness steps 0 to 7.
  std::vector<BYTE> levels = {5, 15, 25, 40, 55, 70, 85, 100};
};

// Registers the device; nothing when the driver is not present.
void InstallLcdDriver(const LcdDriverConfig& config);

}  // namespace notebook

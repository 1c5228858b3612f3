// The brightness carried by the operating system's brightness setting of the
// active scheme, written for the current power source and activated at once.
#pragma once
#include "control/CZoltBrightness.h"

class CZoltOSBrightness : public CZoltBrightness {
 public:
  // The steps of the brightness setting; the active scheme is not loaded for this.
  DWORD GetLevelCount() override;
  // TRUE even when the scheme cannot be read: the level is then what the setting shows.
  BOOL GetLevel(DWORD* level) override;
  // TRUE whatever the write answered.
  BOOL SetLevel(DWORD level) override;
};

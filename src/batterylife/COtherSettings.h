// The group of the Extreme Battery Life mode's remaining items: optical
// drive, audio, background service, processor speed, keyboard backlight.
#pragma once
#include "batterylife/CExtremeBatteryLifeGroup.h"

class COtherSettings : public CExtremeBatteryLifeGroup {
 public:
  COtherSettings();
  // These items test what they need at each call.
  BOOL Refresh() override { return TRUE; }
};

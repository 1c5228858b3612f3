// The desktop group of the Extreme Battery Life mode.
#pragma once
#include "batterylife/CExtremeBatteryLifeGroup.h"

class CDesktopSettings : public CExtremeBatteryLifeGroup {
 public:
  CDesktopSettings();
  // The desktop items test what they need at each call.
  BOOL Refresh() override { return TRUE; }
};

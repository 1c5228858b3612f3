// The display group of the Extreme Battery Life mode. Its items estimate
// their savings from the kernel power driver's capability flags, which the
// group reads again before every switch.
#pragma once
#include "batterylife/CExtremeBatteryLifeGroup.h"

class CDisplaySettings : public CExtremeBatteryLifeGroup {
 public:
  CDisplaySettings();
  BOOL Refresh() override;
};

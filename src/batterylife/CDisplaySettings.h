// The display group of the Extreme Battery Life mode. Its items estimate
// their savings from the kernel power driver's capability flags, which the
// group reads again before every switch.
#pragma once
#include "batterylife/CExtremeBatteryLifeGroup.h"

class CMinBrightness;

class CDisplaySettings : public CExtremeBatteryLifeGroup {
 public:
  CDisplaySettings();
  BOOL Refresh() override;
  // The minimum-brightness item, whose level the status request refreshes.
  CMinBrightness* GetMinBrightness() const { return m_minBrightness; }

 private:
  CMinBrightness* m_minBrightness = nullptr;
};

// The wireless group of the Extreme Battery Life mode. Its items read the
// radios' state from the radio tool, which the group asks again before
// every switch.
#pragma once
#include "batterylife/CExtremeBatteryLifeGroup.h"

class CWirelessSettings : public CExtremeBatteryLifeGroup {
 public:
  CWirelessSettings();
  BOOL Refresh() override;
};

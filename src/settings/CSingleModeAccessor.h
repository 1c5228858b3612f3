// The display accessor that works on the current mode of the primary display:
// it offers the known rates at that mode's resolution and colour depth.
#pragma once
#include "settings/CDisplayAccessor.h"

class CSingleModeAccessor : public CDisplayAccessor {
 public:
  DWORD GetCapabilities(UINT* capabilities) override;
  DWORD GetAvailableRates(BYTE rates[3]) override;
  DWORD GetCurrentRate(UINT* hertz) override;
  DWORD SetRate(UINT hertz) override;
};

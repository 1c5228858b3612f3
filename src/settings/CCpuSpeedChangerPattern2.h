// The steps for 6.1 workstations and later systems: the lowest step holds the
// processor at its slowest state.
#pragma once
#include "settings/CCpuSpeedChanger.h"

class CCpuSpeedChangerPattern2 : public CCpuSpeedChanger {
 public:
  UINT MinMaxToIndex(UINT minimum, UINT maximum) const override;
  BOOL IndexToMinMax(UINT index, UINT* minimum, UINT* maximum) const override;
};

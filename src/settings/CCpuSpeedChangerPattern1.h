// The steps for systems before the 6.1 workstations: the lowest step caps the
// processor at a third.
#pragma once
#include "settings/CCpuSpeedChanger.h"

class CCpuSpeedChangerPattern1 : public CCpuSpeedChanger {
 public:
  UINT MinMaxToIndex(UINT minimum, UINT maximum) const override;
  BOOL IndexToMinMax(UINT index, UINT* minimum, UINT* maximum) const override;
};

#include "settings/CCpuSpeedChangerPattern1.h"

namespace {
constexpr CCpuSpeedChangerPattern1::StepTable kSteps{{{100, 100}, {5, 100}, {33, 50}, {5, 33}}};
}  // namespace

UINT CCpuSpeedChangerPattern1::MinMaxToIndex(UINT minimum, UINT maximum) const {
  return StepOfPair(kSteps, minimum, maximum);
}

BOOL CCpuSpeedChangerPattern1::IndexToMinMax(UINT index, UINT* minimum, UINT* maximum) const {
  return PairOfStep(kSteps, index, minimum, maximum);
}

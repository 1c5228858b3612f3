#include "settings/CCpuSpeedChangerPattern2.h"

namespace {
constexpr CCpuSpeedChangerPattern2::StepTable kSteps{{{100, 100}, {5, 100}, {5, 50}, {5, 5}}};
}  // namespace

UINT CCpuSpeedChangerPattern2::MinMaxToIndex(UINT minimum, UINT maximum) const {
  return StepOfPair(kSteps, minimum, maximum);
}

BOOL CCpuSpeedChangerPattern2::IndexToMinMax(UINT index, UINT* minimum, UINT* maximum) const {
  return PairOfStep(kSteps, index, minimum, maximum);
}

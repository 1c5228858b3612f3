#include "settings/CCpuSpeedChanger.h"

namespace {
constexpr UINT kFallbackStep = 2;
}  // namespace

UINT CCpuSpeedChanger::StepOfPair(const StepTable& steps, UINT minimum, UINT maximum) {
  for (UINT i = 0; i < steps.size(); ++i) {
    if (steps[i].minimum == minimum && steps[i].maximum == maximum) return i;
  }
  return kFallbackStep;
}

BOOL CCpuSpeedChanger::PairOfStep(const StepTable& steps, UINT index, UINT* minimum, UINT* maximum) {
  if (index >= steps.size()) return FALSE;
  *minimum = steps[index].minimum;
  *maximum = steps[index].maximum;
  return TRUE;
}

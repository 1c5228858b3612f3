// Translates between the four processor-speed steps and the pair of minimum
// and maximum processor states (percent) a scheme stores.
#pragma once
#include <array>

#include "windows.h"

class CCpuSpeedChanger {
 public:
  CCpuSpeedChanger() = default;
  CCpuSpeedChanger(const CCpuSpeedChanger&) = delete;
  CCpuSpeedChanger& operator=(const CCpuSpeedChanger&) = delete;
  virtual ~CCpuSpeedChanger() = default;

  // A pair that is no step of the table shows as step 2.
  virtual UINT MinMaxToIndex(UINT minimum, UINT maximum) const = 0;
  // FALSE for an index above 3, outputs untouched.
  virtual BOOL IndexToMinMax(UINT index, UINT* minimum, UINT* maximum) const = 0;

  struct Step {
    UINT minimum;
    UINT maximum;
  };
  using StepTable = std::array<Step, 4>;

 protected:
  static UINT StepOfPair(const StepTable& steps, UINT minimum, UINT maximum);
  static BOOL PairOfStep(const StepTable& steps, UINT index, UINT* minimum, UINT* maximum);
};

// Translates between the brightness steps a setting shows and the brightness
// percentage a scheme stores, and makes the step items.
#pragma once
#include <span>

#include "settings/CIndexItem.h"
#include "settings/CSettingItemArray.h"

class CBrightnessChanger {
 public:
  CBrightnessChanger() = default;
  CBrightnessChanger(const CBrightnessChanger&) = delete;
  CBrightnessChanger& operator=(const CBrightnessChanger&) = delete;
  virtual ~CBrightnessChanger() = default;

  virtual void FillItems(CSettingItemArray<CIndexItem>& items) const = 0;
  virtual UINT PercentToStep(UINT percent) const = 0;
  virtual UINT StepToPercent(UINT step) const = 0;

 protected:
  // Steps 0 to count - 1, all named by the one brightness-step text.
  static void AppendStepItems(CSettingItemArray<CIndexItem>& items, UINT count);
  // For the fixed step tables, which keep 100 % alone on the top step: the
  // highest step whose percentage the given one reaches (step 0 below step 1).
  static UINT FixedStepOfPercent(std::span<const UINT> stepPercents, UINT percent);
  // The table's percentage; a step past the table writes the lowest one.
  static UINT FixedPercentOfStep(std::span<const UINT> stepPercents, UINT step);
};

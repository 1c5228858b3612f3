// Brightness steps for the levels WMI reports for the display: one step per
// level, read from the process-wide list at each call.
#pragma once
#include "settings/CBrightnessChanger.h"

class CWmiBrightnessChanger : public CBrightnessChanger {
 public:
  void FillItems(CSettingItemArray<CIndexItem>& items) const override;
  // The highest step whose level the percent reaches; 0 below level 1.
  UINT PercentToStep(UINT percent) const override;
  // A step past the list writes the last level; 0 without levels.
  UINT StepToPercent(UINT step) const override;
};

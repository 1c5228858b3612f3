// Sixteen brightness steps for a firmware with levels 0 to 15: 20 % to 90 % in
// fives, then 100 %.
#pragma once
#include "settings/CBrightnessChanger.h"

class C16StepsBrightnessChanger : public CBrightnessChanger {
 public:
  void FillItems(CSettingItemArray<CIndexItem>& items) const override;
  UINT PercentToStep(UINT percent) const override;
  UINT StepToPercent(UINT step) const override;
};

// Eight brightness steps, 30 % to 100 % in tens.
#pragma once
#include "settings/CBrightnessChanger.h"

class C8StepsBrightnessChanger : public CBrightnessChanger {
 public:
  void FillItems(CSettingItemArray<CIndexItem>& items) const override;
  UINT PercentToStep(UINT percent) const override;
  UINT StepToPercent(UINT step) const override;
};

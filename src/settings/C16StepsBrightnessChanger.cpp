#include "settings/C16StepsBrightnessChanger.h"

#include <array>

namespace {
constexpr std::array<UINT, 16> kStepPercents{20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 100};
}  // namespace

void C16StepsBrightnessChanger::FillItems(CSettingItemArray<CIndexItem>& items) const {
  AppendStepItems(items, static_cast<UINT>(kStepPercents.size()));
}

UINT C16StepsBrightnessChanger::PercentToStep(UINT percent) const { return FixedStepOfPercent(kStepPercents, percent); }

UINT C16StepsBrightnessChanger::StepToPercent(UINT step) const { return FixedPercentOfStep(kStepPercents, step); }

#include "settings/C8StepsBrightnessChanger.h"

#include <array>

namespace {
constexpr std::array<UINT, 8> kStepPercents{30, 40, 50, 60, 70, 80, 90, 100};
}  // namespace

void C8StepsBrightnessChanger::FillItems(CSettingItemArray<CIndexItem>& items) const {
  AppendStepItems(items, static_cast<UINT>(kStepPercents.size()));
}

UINT C8StepsBrightnessChanger::PercentToStep(UINT percent) const { return FixedStepOfPercent(kStepPercents, percent); }

UINT C8StepsBrightnessChanger::StepToPercent(UINT step) const { return FixedPercentOfStep(kStepPercents, step); }

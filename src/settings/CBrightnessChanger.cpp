#include "settings/CBrightnessChanger.h"

#include "settings/CResourceIndexItem.h"

namespace {
constexpr UINT kStepText = 321;
constexpr UINT kFullBrightness = 100;
}  // namespace

void CBrightnessChanger::AppendStepItems(CSettingItemArray<CIndexItem>& items, UINT count) {
  for (UINT i = 0; i < count; ++i) items.Add(new CResourceIndexItem(kStepText, i, i));
}

UINT CBrightnessChanger::FixedStepOfPercent(std::span<const UINT> stepPercents, UINT percent) {
  const UINT top = static_cast<UINT>(stepPercents.size()) - 1;
  if (percent == kFullBrightness) return top;
  // Above 100 % is no real level; it falls on the step below the top.
  for (UINT step = top - 1; step >= 1; --step) {
    if (percent >= stepPercents[step]) return step;
  }
  return 0;
}

UINT CBrightnessChanger::FixedPercentOfStep(std::span<const UINT> stepPercents, UINT step) {
  return step < stepPercents.size() ? stepPercents[step] : stepPercents[0];
}

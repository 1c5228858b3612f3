#include "settings/CWmiBrightnessChanger.h"

#include "settings/WmiBrightnessLevels.h"

void CWmiBrightnessChanger::FillItems(CSettingItemArray<CIndexItem>& items) const {
  AppendStepItems(items, static_cast<UINT>(CopyWmiBrightnessLevels().GetSize()));
}

UINT CWmiBrightnessChanger::PercentToStep(UINT percent) const {
  const CUIntArray levels = CopyWmiBrightnessLevels();
  for (INT_PTR step = levels.GetSize() - 1; step >= 1; --step) {
    if (levels[step] <= percent) return static_cast<UINT>(step);
  }
  return 0;
}

UINT CWmiBrightnessChanger::StepToPercent(UINT step) const {
  const CUIntArray levels = CopyWmiBrightnessLevels();
  if (levels.IsEmpty()) return 0;
  if (step < static_cast<UINT>(levels.GetSize())) return levels[step];
  return levels[levels.GetUpperBound()];
}

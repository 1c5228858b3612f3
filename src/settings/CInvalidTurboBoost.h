// Where turbo may not be touched (the driver host's session 0): inactive, 0 %, no switching.
#pragma once
#include "settings/CIntelTurboBoost.h"

class CInvalidTurboBoost : public CIntelTurboBoost {
 public:
  using CIntelTurboBoost::CIntelTurboBoost;

  DWORD GetGeneration() override { return kInvalid; }
  DWORD GetCpuTurboState() override { return 0; }
  DWORD GetGpuTurboState() override { return 0; }
  INT GetCpuTurboRatioPercent() override { return 0; }
  INT GetGpuTurboRatioPercent() override { return 0; }
  INT GetCurrentCpuRatioPercent() override { return 0; }
  INT GetCurrentGpuRatioPercent() override { return 0; }
  BOOL Enable() override { return FALSE; }
  BOOL Disable() override { return FALSE; }
};

// Turbo of processors before Sandy Bridge: its state can be told, not switched.
#pragma once
#include "settings/CIntelTurboBoost.h"

class CWestmereOrEarlierTurboBoost : public CIntelTurboBoost {
 public:
  using CIntelTurboBoost::CIntelTurboBoost;

  DWORD GetGeneration() override { return kWestmereOrEarlier; }
  DWORD GetCpuTurboState() override;
  DWORD GetGpuTurboState() override { return 0; }
  INT GetCpuTurboRatioPercent() override { return 0; }
  INT GetGpuTurboRatioPercent() override { return 0; }
  INT GetCurrentCpuRatioPercent() override { return 0; }
  INT GetCurrentGpuRatioPercent() override { return 0; }
  BOOL Enable() override { return FALSE; }
  BOOL Disable() override { return FALSE; }
};

// The NVIDIA hybrid-graphics setting: index 0 keeps the discrete GPU off,
// index 1 allows it.
#pragma once
#include "settings/CRegularIndexPowerSetting.h"

class CNVidiaHybridGraphicsPowerSetting : public CRegularIndexPowerSetting {
 public:
  // The choices are resource texts, not the system's possible values.
  CNVidiaHybridGraphicsPowerSetting();

  BOOL IsAvailable() override;
};

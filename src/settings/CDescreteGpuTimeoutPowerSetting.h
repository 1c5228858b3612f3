// The NVIDIA discrete GPU's time-out, as ten fixed choices.
#pragma once
#include "settings/CRegularIndexPowerSetting.h"

class CDescreteGpuTimeoutPowerSetting : public CRegularIndexPowerSetting {
 public:
  // The choices are resource texts, not the system's possible values.
  CDescreteGpuTimeoutPowerSetting();

  BOOL IsAvailable() override;
};

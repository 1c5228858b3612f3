// The NVIDIA GPU's deep-idle setting. It is never offered to the user.
#pragma once
#include "settings/CRegularValuePowerSetting.h"

class CDeepIdlePowerSetting : public CRegularValuePowerSetting {
 public:
  CDeepIdlePowerSetting();

  BOOL IsAvailable() override { return FALSE; }
};

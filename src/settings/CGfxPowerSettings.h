// The Intel graphics subgroup, present where the graphics driver installed
// it: the driver's power plan, whose item index (0, 1, 2) runs from the most
// battery life to the most performance.
#pragma once
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/CSubGroup.h"

class CGfxPowerSettings : public CSubGroup {
 public:
  CGfxPowerSettings();
  ~CGfxPowerSettings() override;

  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  CRegularIndexPowerSetting m_powerPlan;
};

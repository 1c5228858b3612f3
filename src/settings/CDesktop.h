// The desktop-background subgroup: whether the background slide show runs.
#pragma once
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/CSubGroup.h"

class CDesktop : public CSubGroup {
 public:
  CDesktop();
  ~CDesktop() override;

  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  CRegularIndexPowerSetting m_slideShow;
};

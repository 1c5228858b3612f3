// The settings outside every subgroup that the system works with.
#pragma once
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/CSubGroup.h"

class CAdditional : public CSubGroup {
 public:
  CAdditional();
  ~CAdditional() override;

  // Every machine has these settings, whatever their attributes say.
  BOOL IsAvailable() override { return TRUE; }

  // Whether a password is required on wake.
  CRegularIndexPowerSetting m_lockConsoleOnWake;
};

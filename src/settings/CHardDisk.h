// The hard-disk subgroup: the disk power-down time-out, shown in minutes.
#pragma once
#include "settings/CRegularValuePowerSetting.h"
#include "settings/CSubGroup.h"

class CHardDisk : public CSubGroup {
 public:
  CHardDisk();
  ~CHardDisk() override;

  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  // The spin-down time-outs of the scheme policy, in seconds. TRUE when both
  // values were read (written).
  BOOL ReadPolicy(POWER_POLICY& policy) const;
  BOOL WritePolicy(const POWER_POLICY& policy) const;

  CRegularValuePowerSetting m_powerDownTimeout;
};

// The power-buttons-and-lid subgroup: the actions of the power button, the
// sleep button, the user-interface power button and the lid.
#pragma once
#include "settings/CLidCloseActionPowerSetting.h"
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/CSubGroup.h"

class CPowerButtonAndLid : public CSubGroup {
 public:
  // The sleep button never offers action 6.
  CPowerButtonAndLid();
  ~CPowerButtonAndLid() override;

  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  // One power source's power-button, sleep-button and lid actions, each into
  // both its AC and its DC field of the global policy: the caller picks the
  // source by where the power comes from. TRUE when all three were read.
  BOOL ReadAcActions(GLOBAL_USER_POWER_POLICY& policy);
  BOOL ReadDcActions(GLOBAL_USER_POWER_POLICY& policy);
  // All six button and lid actions, DC before AC for each; every write is
  // made, and the result is TRUE when all of them succeeded.
  BOOL WriteActions(const GLOBAL_POWER_POLICY& policy);

  CRegularIndexPowerSetting m_powerButton;
  CRegularIndexPowerSetting m_sleepButton;
  CRegularIndexPowerSetting m_userInterfaceButton;
  CLidCloseActionPowerSetting m_lidClose;

 private:
  static BOOL Fill(const CIndexItem* powerButton, const CIndexItem* sleepButton, const CIndexItem* lidClose,
                   GLOBAL_USER_POWER_POLICY& policy);
};

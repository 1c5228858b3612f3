// The display subgroup: when the display dims and turns off, its brightness
// (as steps and as plain percentages) and the adaptive behaviours.
#pragma once
#include "settings/CBrightnessPowerSetting.h"
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/CRegularValuePowerSetting.h"
#include "settings/CSubGroup.h"

class CDisplay : public CSubGroup {
 public:
  CDisplay();
  ~CDisplay() override;

  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  // The display-off time-outs of the scheme policy, in seconds. A read is
  // TRUE when both values were read; a write makes both writes and is TRUE
  // when both succeeded.
  BOOL ReadPolicy(POWER_POLICY& policy) const;
  BOOL WritePolicy(const POWER_POLICY& policy) const;

  CRegularValuePowerSetting m_displayOffTimeout;  // minutes
  CRegularIndexPowerSetting m_adaptiveDisplayOff;
  CBrightnessPowerSetting m_brightness;
  CBrightnessPowerSetting m_dimBrightness;
  CRegularValuePowerSetting m_dimTimeout;  // seconds
  CRegularIndexPowerSetting m_adaptiveBrightness;
  CRegularValuePowerSetting m_brightnessPercent;
  CRegularValuePowerSetting m_dimBrightnessPercent;
};

// The battery subgroup: what happens at the critical and the low battery
// level, whether the user is told, and the reserve level.
#pragma once
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/CRegularValuePowerSetting.h"
#include "settings/CSubGroup.h"

class CBattery : public CSubGroup {
 public:
  CBattery();
  ~CBattery() override;

  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  // The critical and low alarms of the global policy from (to) the battery
  // values of the settings: the record's alarms speak of running on battery,
  // so the AC values are neither read nor written. The read fills every field
  // it converts and is TRUE when all six values were read; the write makes
  // all six writes and is TRUE when all succeeded.
  BOOL ReadAlarmPolicy(GLOBAL_USER_POWER_POLICY& policy);
  BOOL WriteAlarmPolicy(const GLOBAL_POWER_POLICY& policy);

  CRegularIndexPowerSetting m_criticalAction;
  CRegularValuePowerSetting m_criticalLevel;
  CRegularIndexPowerSetting m_criticalNotification;
  CRegularIndexPowerSetting m_lowAction;
  CRegularValuePowerSetting m_lowLevel;
  CRegularIndexPowerSetting m_lowNotification;
  CRegularValuePowerSetting m_reserveLevel;

 private:
  struct Alarm {
    CRegularIndexPowerSetting& action;
    CRegularValuePowerSetting& level;
    CRegularIndexPowerSetting& notification;
  };
  static BOOL ReadAlarm(const Alarm& alarm, SYSTEM_POWER_LEVEL& policy);
  static BOOL WriteAlarm(const Alarm& alarm, const SYSTEM_POWER_LEVEL& policy);

  Alarm Critical() { return {m_criticalAction, m_criticalLevel, m_criticalNotification}; }
  Alarm Low() { return {m_lowAction, m_lowLevel, m_lowNotification}; }
};

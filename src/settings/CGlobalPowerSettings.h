// The old global power-policy record carried into the settings of every
// scheme: password on wake, the button and lid actions and the battery
// alarms. On the way it decides whether Rapid Resume may stay on and, when it
// may, hands it the record's lid-close actions.
#pragma once
#include "windows.h"

class CGlobalPowerSettings {
 public:
  explicit CGlobalPowerSettings(const GLOBAL_POWER_POLICY& policy) : m_policy(policy) {}
  virtual ~CGlobalPowerSettings() = default;

  // Every write is made, also after one failed. TRUE when the password, the
  // button and lid, and the alarm writes all succeeded; what Rapid Resume
  // does never changes the result.
  BOOL WriteGlobalPolicy();

 private:
  GLOBAL_POWER_POLICY m_policy;
};

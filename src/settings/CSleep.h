// The sleep subgroup: the sleep and hibernate time-outs, hybrid sleep, the
// critical-battery transition and wake timers.
#pragma once
#include "settings/CRegularIndexPowerSetting.h"
#include "settings/CRegularValuePowerSetting.h"
#include "settings/CSubGroup.h"

class CSleep : public CSubGroup {
 public:
  CSleep();
  ~CSleep() override;

  BOOL IsAvailable() override { return IsSubGroupAvailable(); }

  // The idle action, idle time-out and hibernate delay of the scheme policy,
  // from (to) the AC or DC sleep and hibernate time-outs. A read is TRUE when
  // both time-outs were read; a write makes both writes and is TRUE when both
  // succeeded. No other field of the record is touched.
  BOOL ReadAcPolicy(POWER_POLICY& policy) const;
  BOOL ReadDcPolicy(POWER_POLICY& policy) const;
  BOOL WriteAcPolicy(const POWER_POLICY& policy) const;
  BOOL WriteDcPolicy(const POWER_POLICY& policy) const;

  CRegularValuePowerSetting m_standbyTimeout;
  CRegularValuePowerSetting m_hibernateTimeout;
  CRegularIndexPowerSetting m_hybridSleep;
  CRegularIndexPowerSetting m_criticalTransition;
  CRegularIndexPowerSetting m_wakeTimers;

 private:
  BOOL ReadLine(PowerLine line, POWER_ACTION& action, DWORD& idleTimeout, DWORD& hibernateDelay) const;
  BOOL WriteLine(PowerLine line, POWER_ACTION action, DWORD idleTimeout, DWORD hibernateDelay) const;
};

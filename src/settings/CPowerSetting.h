// One operating-system power setting of one scheme, with an AC value (line
// power) and a DC value (battery).
#pragma once
#include "afx.h"
#include "platform/CGuid.h"

class CPowerSetting {
 public:
  CPowerSetting() = default;
  CPowerSetting(const CPowerSetting&) = delete;
  CPowerSetting& operator=(const CPowerSetting&) = delete;
  virtual ~CPowerSetting() = default;

  // Bound to the missing-scheme marker, the setting is detached: its reads
  // answer the pending values, so values can be collected before a real
  // scheme takes them.
  virtual void SetScheme(const CGuid& scheme) = 0;
  // Whether the setting can be shown and used on this system.
  virtual BOOL IsAvailable() = 0;
};

#include "control/SchemeRecord.h"

int SchemeRecord::ItemSlot(int place) {
  for (int i = 0; i < 12; ++i) {
    if (kItemOrder[i] == place) return kFirstItem + 2 * i;
  }
  return -1;
}

namespace {

void FillIdle(const POWER_ACTION_POLICY& idle, DWORD idleTimeout, DWORD dozeS4Timeout, DWORD& standby,
              DWORD& hibernate) {
  if (idle.Action == PowerActionHibernate) {
    standby = 0;
    hibernate = idleTimeout;
  } else {
    standby = idleTimeout;
    hibernate = dozeS4Timeout;
  }
}

}  // namespace

void FillSchemeTimeouts(const POWER_POLICY& policy, SchemeRecord& record) {
  DWORD* v = record.values;
  v[SchemeRecord::kDiskAc] = policy.user.SpindownTimeoutAc;
  v[SchemeRecord::kDiskDc] = policy.user.SpindownTimeoutDc;
  v[SchemeRecord::kDisplayAc] = policy.user.VideoTimeoutAc;
  v[SchemeRecord::kDisplayDc] = policy.user.VideoTimeoutDc;
  FillIdle(policy.user.IdleAc, policy.user.IdleTimeoutAc, policy.mach.DozeS4TimeoutAc, v[SchemeRecord::kStandbyAc],
           v[SchemeRecord::kHibernateAc]);
  FillIdle(policy.user.IdleDc, policy.user.IdleTimeoutDc, policy.mach.DozeS4TimeoutDc, v[SchemeRecord::kStandbyDc],
           v[SchemeRecord::kHibernateDc]);
}

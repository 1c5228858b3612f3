#include "settings/CSleep.h"

namespace {
constexpr UINT kMinutes = 1;
}  // namespace

CSleep::CSleep()
    : CSubGroup(GUID_SLEEP_SUBGROUP),
      m_standbyTimeout(CGuid(GUID_SLEEP_SUBGROUP), CGuid(GUID_STANDBY_TIMEOUT), kMinutes),
      m_hibernateTimeout(CGuid(GUID_SLEEP_SUBGROUP), CGuid(GUID_HIBERNATE_TIMEOUT), kMinutes),
      m_hybridSleep(CGuid(GUID_SLEEP_SUBGROUP), CGuid(GUID_HIBERNATE_FASTS4_POLICY)),
      m_criticalTransition(CGuid(GUID_SLEEP_SUBGROUP), CGuid(GUID_CRITICAL_POWER_TRANSITION)),
      m_wakeTimers(CGuid(GUID_SLEEP_SUBGROUP), CGuid(GUID_ALLOW_RTC_WAKE)) {
  AddSettings({&m_standbyTimeout, &m_hibernateTimeout, &m_hybridSleep, &m_criticalTransition, &m_wakeTimers});
}

CSleep::~CSleep() = default;

BOOL CSleep::ReadLine(PowerLine line, POWER_ACTION& action, DWORD& idleTimeout, DWORD& hibernateDelay) const {
  UINT standby = 0;
  UINT hibernate = 0;
  const BOOL standbyRead = ReadPolicyValue(GUID_STANDBY_TIMEOUT, line, &standby);
  const BOOL hibernateRead = ReadPolicyValue(GUID_HIBERNATE_TIMEOUT, line, &hibernate);
  // The old record knows one idle action: sleep first (with hibernation
  // after a further delay), else hibernation alone.
  if (standby != 0) {
    action = PowerActionSleep;
    idleTimeout = standby;
    hibernateDelay = hibernate;
  } else if (hibernate != 0) {
    action = PowerActionHibernate;
    idleTimeout = hibernate;
    hibernateDelay = 0;
  } else {
    action = PowerActionNone;
    idleTimeout = 0;
    hibernateDelay = 0;
  }
  return standbyRead && hibernateRead ? TRUE : FALSE;
}

BOOL CSleep::WriteLine(PowerLine line, POWER_ACTION action, DWORD idleTimeout, DWORD hibernateDelay) const {
  UINT standby = 0;
  UINT hibernate = 0;
  if (action == PowerActionSleep) {
    standby = idleTimeout;
    hibernate = hibernateDelay;
  } else if (action == PowerActionHibernate) {
    hibernate = idleTimeout;
  }
  const BOOL standbyWritten = WritePolicyValue(GUID_STANDBY_TIMEOUT, line, standby);
  const BOOL hibernateWritten = WritePolicyValue(GUID_HIBERNATE_TIMEOUT, line, hibernate);
  return standbyWritten && hibernateWritten ? TRUE : FALSE;
}

BOOL CSleep::ReadAcPolicy(POWER_POLICY& policy) const {
  return ReadLine(PowerLine::Ac, policy.user.IdleAc.Action, policy.user.IdleTimeoutAc, policy.mach.DozeS4TimeoutAc);
}

BOOL CSleep::ReadDcPolicy(POWER_POLICY& policy) const {
  return ReadLine(PowerLine::Dc, policy.user.IdleDc.Action, policy.user.IdleTimeoutDc, policy.mach.DozeS4TimeoutDc);
}

BOOL CSleep::WriteAcPolicy(const POWER_POLICY& policy) const {
  return WriteLine(PowerLine::Ac, policy.user.IdleAc.Action, policy.user.IdleTimeoutAc, policy.mach.DozeS4TimeoutAc);
}

BOOL CSleep::WriteDcPolicy(const POWER_POLICY& policy) const {
  return WriteLine(PowerLine::Dc, policy.user.IdleDc.Action, policy.user.IdleTimeoutDc, policy.mach.DozeS4TimeoutDc);
}

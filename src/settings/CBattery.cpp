#include "settings/CBattery.h"

namespace {
constexpr UINT kPlainValue = 0;
const CGuid kSubgroup(GUID_BATTERY_SUBGROUP);

// The old record knows the actions up to a warm eject and the one flag-like
// value 0x10000000; anything else it cannot carry and becomes "do nothing".
POWER_ACTION RecordAction(UINT value) {
  constexpr UINT kLastNamedAction = PowerActionWarmEject;
  constexpr UINT kFlagAction = 0x10000000;
  if (value <= kLastNamedAction || value == kFlagAction) return static_cast<POWER_ACTION>(value);
  return PowerActionNone;
}
}  // namespace

CBattery::CBattery()
    : CSubGroup(GUID_BATTERY_SUBGROUP),
      m_criticalAction(kSubgroup, CGuid(GUID_BATTERY_DISCHARGE_ACTION_0)),
      m_criticalLevel(kSubgroup, CGuid(GUID_BATTERY_DISCHARGE_LEVEL_0), kPlainValue),
      m_criticalNotification(kSubgroup, CGuid(GUID_BATTERY_DISCHARGE_FLAGS_0)),
      m_lowAction(kSubgroup, CGuid(GUID_BATTERY_DISCHARGE_ACTION_1)),
      m_lowLevel(kSubgroup, CGuid(GUID_BATTERY_DISCHARGE_LEVEL_1), kPlainValue),
      m_lowNotification(kSubgroup, CGuid(GUID_BATTERY_DISCHARGE_FLAGS_1)),
      m_reserveLevel(kSubgroup, CGuid(GUID_BATTERY_RESERVE_LEVEL), kPlainValue) {
  AddSettings({&m_criticalAction, &m_criticalLevel, &m_criticalNotification, &m_lowAction, &m_lowLevel,
               &m_lowNotification, &m_reserveLevel});
}

CBattery::~CBattery() = default;

BOOL CBattery::ReadAlarm(const Alarm& alarm, SYSTEM_POWER_LEVEL& policy) {
  policy.Enable = 1;
  const CValueItem* level = alarm.level.GetDcItem();
  policy.BatteryLevel = level->GetValue();
  const CIndexItem* notification = alarm.notification.GetDcItem();
  policy.PowerPolicy.EventCode = notification->GetValue();
  const CIndexItem* action = alarm.action.GetDcItem();
  policy.PowerPolicy.Action = RecordAction(action->GetValue());
  return level->IsValid() && notification->IsValid() && action->IsValid() ? TRUE : FALSE;
}

BOOL CBattery::WriteAlarm(const Alarm& alarm, const SYSTEM_POWER_LEVEL& policy) {
  const BOOL level = alarm.level.WriteDcValue(policy.BatteryLevel);
  const BOOL notification = alarm.notification.WriteDcValue(policy.PowerPolicy.EventCode);
  const BOOL action = alarm.action.WriteDcValue(static_cast<UINT>(policy.PowerPolicy.Action));
  return level && notification && action ? TRUE : FALSE;
}

BOOL CBattery::ReadAlarmPolicy(GLOBAL_USER_POWER_POLICY& policy) {
  const BOOL critical = ReadAlarm(Critical(), policy.DischargePolicy[DISCHARGE_POLICY_CRITICAL]);
  const BOOL low = ReadAlarm(Low(), policy.DischargePolicy[DISCHARGE_POLICY_LOW]);
  return critical && low ? TRUE : FALSE;
}

BOOL CBattery::WriteAlarmPolicy(const GLOBAL_POWER_POLICY& policy) {
  const BOOL critical = WriteAlarm(Critical(), policy.user.DischargePolicy[DISCHARGE_POLICY_CRITICAL]);
  const BOOL low = WriteAlarm(Low(), policy.user.DischargePolicy[DISCHARGE_POLICY_LOW]);
  return critical && low ? TRUE : FALSE;
}

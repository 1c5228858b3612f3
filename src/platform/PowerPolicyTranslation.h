// How the old scheme records are spread over the setting groups of one
// scheme: which groups take part, in which order, for which power source, and
// how their results combine. The groups convert the fields themselves.
//
// Settings is the container of one scheme's groups: SetScheme(const CGuid&)
// binds it and every group, and GetDisplay, GetHardDisk, GetSleep,
// GetProcessor, GetPowerButtonAndLid, GetBattery and GetAdditional hand out
// the groups (never null).
#pragma once
#include "platform/CGuid.h"
#include "windows.h"

namespace policy_translation {

inline DWORD ResultOf(bool allSucceeded) { return allSucceeded ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER; }

template <size_t N>
DWORD ResultOf(const BOOL (&results)[N]) {
  bool all = true;
  for (const BOOL result : results) all = all && result != FALSE;
  return ResultOf(all);
}

// Every group writes, also after another one failed; what was written stays.
template <class Settings>
DWORD WritePowerPolicyToScheme(Settings& settings, const CGuid& scheme, const POWER_POLICY& policy) {
  settings.SetScheme(scheme);
  // A braced list evaluates in order.
  const BOOL results[] = {
      settings.GetDisplay()->WritePolicy(policy),   settings.GetHardDisk()->WritePolicy(policy),
      settings.GetSleep()->WriteAcPolicy(policy),   settings.GetSleep()->WriteDcPolicy(policy),
      settings.GetProcessor()->WritePolicy(policy),
  };
  return ResultOf(results);
}

// Both the AC and the DC fields are filled, whatever the power source.
template <class Settings>
DWORD ReadPowerPolicyFromScheme(Settings& settings, POWER_POLICY& policy, const CGuid& scheme) {
  settings.SetScheme(scheme);
  const BOOL results[] = {
      settings.GetDisplay()->ReadPolicy(policy),   settings.GetHardDisk()->ReadPolicy(policy),
      settings.GetSleep()->ReadAcPolicy(policy),   settings.GetSleep()->ReadDcPolicy(policy),
      settings.GetProcessor()->ReadPolicy(policy),
  };
  return ResultOf(results);
}

// The record describes the scheme as it applies to the current power source,
// in both its AC and its DC fields. On line power, when the platform cannot
// tell (255) and when it cannot be asked, the AC values apply.
template <class Settings>
DWORD ReadGlobalPolicyFromScheme(Settings& settings, GLOBAL_POWER_POLICY& policy, const CGuid& scheme) {
  settings.SetScheme(scheme);
  SYSTEM_POWER_STATUS status = {};
  const bool onBattery = GetSystemPowerStatus(&status) != FALSE && status.ACLineStatus == 0;

  auto* buttons = settings.GetPowerButtonAndLid();
  const BOOL actions = onBattery ? buttons->ReadDcActions(policy.user) : buttons->ReadAcActions(policy.user);
  const BOOL alarms = settings.GetBattery()->ReadAlarmPolicy(policy.user);

  auto& passwordOnWake = settings.GetAdditional()->m_lockConsoleOnWake;
  const auto* item = onBattery ? passwordOnWake.GetDcItem() : passwordOnWake.GetAcItem();
  if (!item->IsValid()) return ERROR_INVALID_PARAMETER;
  policy.user.GlobalFlags &= ~static_cast<DWORD>(EnablePasswordLogon);
  if (item->GetValue() != 0) policy.user.GlobalFlags |= EnablePasswordLogon;
  return ResultOf(actions != FALSE && alarms != FALSE);
}

}  // namespace policy_translation

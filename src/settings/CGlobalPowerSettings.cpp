#include "settings/CGlobalPowerSettings.h"

#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdvancedSettings.h"
#include "sleep/CRapidResumeConfig.h"

BOOL CGlobalPowerSettings::WriteGlobalPolicy() {
  // The old record is global: its values belong to every scheme.
  CAdvancedSettings settings(NoGuid());
  settings.SetScheme(CGuid(ALL_POWERSCHEMES_GUID));

  const UINT password = (m_policy.user.GlobalFlags & EnablePasswordLogon) != 0 ? 1 : 0;
  CRegularIndexPowerSetting& lockConsole = settings.GetAdditional()->m_lockConsoleOnWake;
  const BOOL passwordAc = lockConsole.WriteAcValue(password);
  const BOOL passwordDc = lockConsole.WriteDcValue(password);

  const BOOL actions = settings.GetPowerButtonAndLid()->WriteActions(m_policy);

  // Switches Rapid Resume off for good where a spinning disk would go unprotected.
  CRapidResumeConfig rapidResume;
  if (rapidResume.IsEnabled() != 0) rapidResume.SavePostCarryAction(m_policy);

  const BOOL alarms = settings.GetBattery()->WriteAlarmPolicy(m_policy);
  return passwordAc && passwordDc && actions && alarms ? TRUE : FALSE;
}

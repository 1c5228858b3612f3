#include "batterylife/CExtremeBatteryLifeItem.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"

DWORD CExtremeBatteryLifeItem::IsEnabled() {
  if (!IsCapable()) return 0;
  return ReadUserOrMachineDword(kEblKey, GetValueName(), 0);
}

BOOL CExtremeBatteryLifeItem::SetEnabled(DWORD value) {
  if (!IsCapable()) return FALSE;
  return WriteUserDword(kEblKey, GetValueName(), value);
}

DWORD CExtremeBatteryLifeItem::GetResult() {
  if (!IsCapable()) return 0;
  return ReadUserOrMachineDword(kEblResultKey, GetValueName(), GetResultDefault());
}

BOOL CExtremeBatteryLifeItem::SetResult(DWORD value) {
  return WriteUserDword(kEblResultKey, GetValueName(), IsCapable() ? value : 0);
}

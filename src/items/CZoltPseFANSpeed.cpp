#include "items/CZoltPseFANSpeed.h"

#include "platform/CZoltExtDllQkpwr.h"
#include "platform/IsOnLinePower.h"

CZoltPseFANSpeed::CZoltPseFANSpeed() : CZoltPSExtItem(u"FAN_SPEED_AC", u"FAN_SPEED_DC", 2, 2) {}

DWORD CZoltPseFANSpeed::Apply(INT acMode, INT dcMode) {
  return m_firmware->SetFanMode(static_cast<DWORD>(ValueOfPowerSource(acMode, dcMode)));
}

DWORD CZoltPseFANSpeed::GetCurrent(BOOL) { return m_firmware->GetFanMode(); }

// The firmware answers a status, 0 meaning success; the item contract is nonzero on success.
DWORD CZoltPseFANSpeed::SetCurrent(BOOL, INT mode) {
  return m_firmware->SetFanMode(static_cast<DWORD>(mode)) == 0 ? 1 : 0;
}

DWORD CZoltPseFANSpeed::ApplySchemeNow(UINT scheme) {
  const BOOL isAC = IsOnLinePower() ? TRUE : FALSE;
  return SetCurrent(isAC, ReadFromScheme(isAC, scheme));
}

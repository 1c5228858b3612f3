#include "items/CZoltPseCPUSpeedforGSV.h"

#include "platform/CZoltExtDllGSV.h"

DWORD CZoltPseCPUSpeedforGSV::IsSupported() { return m_gsv->GetMode() * 2; }

DWORD CZoltPseCPUSpeedforGSV::Apply(INT acState, INT dcState) { return m_gsv->SetCPUSpeedStates(acState, dcState); }

DWORD CZoltPseCPUSpeedforGSV::GetCurrent(BOOL isAC) { return m_gsv->GetCPUSpeedState(isAC ? 1 : 0); }

DWORD CZoltPseCPUSpeedforGSV::SetCurrent(BOOL isAC, INT state) { return m_gsv->SetCPUSpeedState(isAC ? 1 : 0, state); }

DWORD CZoltPseCPUSpeedforGSV::ApplySchemeNow(UINT scheme) {
  INT acState = 0;
  INT dcState = 0;
  if (!ReadSchemeTexts(scheme, &acState, &dcState)) return 0;
  return m_gsv->SetCPUSpeedStates(acState, dcState);
}

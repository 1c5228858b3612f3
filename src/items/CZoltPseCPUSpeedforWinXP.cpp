#include "items/CZoltPseCPUSpeedforWinXP.h"

#include "platform/CZoltExtDllQkpwr.h"
#include "platform/CZoltExtDllZtpi.h"
#include "settings/CProcessor.h"

namespace {

// The setting's items 0 to 3 are states 1 to 4; anything else counts as state 1.
INT StateOfItem(const CIndexItem& item) {
  const UINT value = item.GetValue();
  return value <= 3 ? static_cast<INT>(value) + 1 : 1;
}

void OSStatesOf(const CGuid& scheme, INT* acState, INT* dcState) {
  CProcessor processor;
  processor.SetScheme(scheme);
  *acState = StateOfItem(*processor.m_cpuSpeed.GetAcItem());
  *dcState = StateOfItem(*processor.m_cpuSpeed.GetDcItem());
}

}  // namespace

BYTE CZoltPseCPUSpeedforWinXP::DynamicThrottleOfState(INT state) {
  switch (state) {
    case 2:
      return PO_THROTTLE_ADAPTIVE;
    case 3:
      return PO_THROTTLE_CONSTANT;
    case 4:
      return PO_THROTTLE_DEGRADE;
    default:
      return PO_THROTTLE_NONE;
  }
}

DWORD CZoltPseCPUSpeedforWinXP::IsSupported() {
  return (m_support & (kOSProcessorSettings | kFirmwarePerfControl)) != 0 ? 4 : 0;
}

void CZoltPseCPUSpeedforWinXP::Save(HKEY key, UINT scheme, INT acState, INT dcState) {
  if (key == nullptr || m_support == 0) return;
  CZoltPSExtItem::Save(key, scheme, acState, dcState);
  MACHINE_PROCESSOR_POWER_POLICY policy = {};
  if (!m_schemeInterface->ReadProcessorPwrScheme(scheme, &policy)) return;
  policy.ProcessorPolicyAc.DynamicThrottle = DynamicThrottleOfState(acState);
  policy.ProcessorPolicyDc.DynamicThrottle = DynamicThrottleOfState(dcState);
  m_schemeInterface->WriteProcessorPwrScheme(scheme, &policy);
}

DWORD CZoltPseCPUSpeedforWinXP::Apply(INT acState, INT dcState) {
  if ((m_support & kFirmwarePerfControl) == 0) return 0;
  return m_firmware->SetCPUPerfMode(static_cast<DWORD>(ValueOfPowerSource(acState, dcState)));
}

DWORD CZoltPseCPUSpeedforWinXP::GetCurrent(BOOL isAC) {
  if ((m_support & kOSProcessorSettings) == 0) return m_firmware->GetCPUPerfMode();
  UINT active = 0;
  if (!m_schemeInterface->GetActivePwrScheme(&active)) return 0;
  return static_cast<DWORD>(ReadFromScheme(isAC, active));
}

// The firmware answers a status, 0 meaning success; the item contract is nonzero on success.
DWORD CZoltPseCPUSpeedforWinXP::SetCurrent(BOOL, INT state) {
  if ((m_support & kFirmwarePerfControl) == 0) return 1;
  return m_firmware->SetCPUPerfMode(static_cast<DWORD>(state)) == 0 ? 1 : 0;
}

INT CZoltPseCPUSpeedforWinXP::ReadFromKey(HKEY key, BOOL isAC) { return ReadKeyPreferringOS(key, isAC, &OSStatesOf); }

INT CZoltPseCPUSpeedforWinXP::ReadFromScheme(BOOL isAC, UINT scheme) {
  return ReadSchemePreferringOS(isAC, scheme, &OSStatesOf);
}

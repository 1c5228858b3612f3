#include "sleep/CRapidResumeConfig.h"

#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdvancedSettings.h"
#include "settings/CPowerButtonAndLid.h"
#include "sleep/CIFFSConfig.h"
#include "sleep/CRapidResumeLogger.h"
#include "sleep/CSensorDll.h"
#include "sleep/RapidResumeKeys.h"

DWORD CRapidResumeConfig::IsEnabled() {
  const DWORD enabled = ReadUserOrMachineDword(kRapidResumeKey, kEnableRapidResume, 0);
  ReadDrive0IsSSD();
  if (enabled == 0 || m_drive0IsSSD != 0) return enabled;
  // A spinning drive needs the shock protection to keep its heads safe while
  // the notebook is carried resumable, unless the user waived it.
  if (CSensorDll::Instance().IsShockProtectionActive() ||
      ReadUserOrMachineDword(kRapidResumeKey, kDisabledGyrox, 0) != 0) {
    return enabled;
  }
  WriteUserDword(kRapidResumeKey, kEnableRapidResume, 0);
  return 0;
}

void CRapidResumeConfig::ReadDrive0IsSSD() {
  m_drive0IsSSD = 0;
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return;
  DWORD value = 0;
  if (QueryRegDword(key.get(), kDrive0IsSsd, value)) m_drive0IsSSD = value;
}

void CRapidResumeConfig::ReadChangedPowerScheme(CString& scheme) const {
  scheme = ReadUserOrMachineString(kRapidResumeKey, kChangedPowerScheme, u"");
}

BOOL CRapidResumeConfig::SetPostCarryAction(LPCWSTR valueName, DWORD index) {
  const BOOL stored = WriteUserDword(kRapidResumeKey, valueName, index);
  const bool bothDoNothing = ReadUserOrMachineDword(kRapidResumeKey, kPostCarryActionAc, 0) == 0 &&
                             ReadUserOrMachineDword(kRapidResumeKey, kPostCarryActionDc, 0) == 0;
  WriteIsOrigLidCloseDoNothing(bothDoNothing ? 1 : 0);
  return stored;
}

BOOL CRapidResumeConfig::SetPostCarryActionAC(DWORD index) { return SetPostCarryAction(kPostCarryActionAc, index); }
BOOL CRapidResumeConfig::SetPostCarryActionDC(DWORD index) { return SetPostCarryAction(kPostCarryActionDc, index); }

BOOL CRapidResumeConfig::WriteIsOrigLidCloseDoNothing(DWORD value) {
  if (!WriteUserDword(kRapidResumeKey, kIsOrigLidCloseDoNothing, value)) return FALSE;
  CRapidResumeLogger::Instance().Write("Writing registry for IsOrigLidCloseDoNothing", static_cast<int>(value), TRUE);
  return TRUE;
}

void CRapidResumeConfig::SavePostCarryAction(const GLOBAL_POWER_POLICY& policy) {
  if (policy.user.LidCloseAc.Action == PowerActionNone) SetPostCarryActionAC(0);
  if (policy.user.LidCloseDc.Action == PowerActionNone) SetPostCarryActionDC(0);
  // Without fast flash standby there is no resumable carry to keep the user's
  // lid-close choice for.
  if (!CIFFSConfig::GetInstance().IsEnabled()) return;
  CAdvancedSettings settings(NoGuid());
  settings.LoadRapidResumeScheme();
  CLidCloseActionPowerSetting& lidClose = settings.GetPowerButtonAndLid()->m_lidClose;
  UINT postCarry = 0;
  lidClose.FindIndexOfValue(kRapidResumeLidAction, &postCarry);
  // The scheme keeps "do nothing" while the notebook is carried; the choice is
  // kept as the post-carry action.
  if (policy.user.LidCloseAc.Action == kRapidResumeLidAction) {
    lidClose.WriteAcIndex(0);
    SetPostCarryActionAC(postCarry);
  }
  if (policy.user.LidCloseDc.Action == kRapidResumeLidAction) {
    lidClose.WriteDcIndex(0);
    SetPostCarryActionDC(postCarry);
  }
}

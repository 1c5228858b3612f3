#include "sleep/CISSCConfig.h"

#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"
#include "platform/COSVersion.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/CZoltKorrZtSvc.h"
#include "platform/KorrZtDrvControlCodes.h"
#include "sleep/CIFFSConfig.h"
#include "sleep/CISSCLogger.h"

namespace {

constexpr WCHAR kIsscKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\ISSC";
constexpr WCHAR kEnableIssc[] = u"EnableISSC";
constexpr WCHAR kAlwaysUpdatedKey[] = u"Software\\Intel\\Intel Smart Connect Technology\\Always Updated";
constexpr WCHAR kPeriodicWakeEnabled[] = u"PeriodicWakeEnabled";

// Flags 9 and 10 of the power service: bits 18 and 19 of "Type2".
constexpr int kSmartConnectFlagA = 8;
constexpr int kSmartConnectFlagB = 9;

}  // namespace

CISSCConfig::CISSCConfig() : m_capable(DetectCapability() ? 1 : 0) {}

BOOL CISSCConfig::DetectCapability() const {
  if (IsNLS()) return TRUE;
  if (!COSVersion::GetInstance().IsNTWorkstationAtLeast(6, 1)) return FALSE;
  CZoltKorrZtSvc service;
  DWORD flags[CZoltKorrZtSvc::kFlagCount];
  service.ReadCapability(flags);
  if (flags[kSmartConnectFlagA] == 0 || flags[kSmartConnectFlagB] == 0) return FALSE;
  DWORD answer = 0;
  CZoltKorrZtDrv driver;
  driver.IoControl(IOCTL_KZT_SMART_CONNECT, 0, &answer);
  if ((answer & 1) != 0) return TRUE;
  return CIFFSConfig::GetInstance().IsSupported() != 0 ? TRUE : FALSE;
}

BOOL CISSCConfig::IsEnabled() const { return ReadUserOrMachineDword(kIsscKey, kEnableIssc, 0) != 0 ? TRUE : FALSE; }

void CISSCConfig::SetEnabled(DWORD value) {
  WriteUserDword(kIsscKey, kEnableIssc, value);
  CIFFSConfig& flashStandby = CIFFSConfig::GetInstance();
  if (flashStandby.IsSupported() != 0) flashStandby.SetEnabled(value);
}

BOOL CISSCConfig::IsAlwaysUpdatedEnabled() const {
  ScopedRegKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAlwaysUpdatedKey, 0, KEY_READ | KEY_WOW64_64KEY, key.out()) !=
      ERROR_SUCCESS) {
    return FALSE;
  }
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (RegQueryValueExW(key.get(), kPeriodicWakeEnabled, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || value == 0) {
    return FALSE;
  }
  CISSCLogger::GetInstance().Log(u"Always Updated of iSCT is enabled.");
  return TRUE;
}

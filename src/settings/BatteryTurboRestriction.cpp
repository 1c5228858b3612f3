#include "settings/BatteryTurboRestriction.h"

#include "control/CZoltCtrl.h"
#include "control/RegistrySettings.h"

namespace {
constexpr WCHAR kDataKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr WCHAR kExceptionValue[] = u"BatteryTurboExceptionBIOSBuildID";
}  // namespace

bool IsBatteryTurboRestricted(CZoltCtrl& controller) {
  const CString exception = ReadUserOrMachineString(kDataKey, kExceptionValue, u"");
  // An empty id would match every machine whose id cannot be read.
  if (exception.IsEmpty()) return false;
  CString id;
  controller.GetBIOSBuildID(id);
  if (id != exception) return false;
  SYSTEM_POWER_STATUS status = {};
  return GetSystemPowerStatus(&status) != FALSE && status.ACLineStatus == 0;
}

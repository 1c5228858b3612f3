#include "settings/NVidiaSettingAvailability.h"

#include "control/RegistrySettings.h"
#include "platform/CZoltExtDllZtpiForVista.h"
#include "win_powrprof.h"

BOOL IsNVidiaIndexSettingAvailable(const CGuid& setting) {
  if (IsNLS()) return TRUE;
  const CZoltExtDllZtpiForVista library;
  if (!library.IsLoaded()) return TRUE;
  DWORD index = 0;
  const DWORD code =
      library.ReadACValueIndex(CGuid(GUID_TYPICAL_POWER_SAVINGS), CGuid(GUID_NVIDIA_GPU_SUBGROUP), setting, &index);
  return code == ERROR_SUCCESS ? TRUE : FALSE;
}

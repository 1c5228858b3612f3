#include "settings/CNVIDIAHybridGraphicsWithDeepIdle.h"

#include "control/RegistrySettings.h"
#include "settings/NVidiaSettingAvailability.h"
#include "win_powrprof.h"

namespace {
using StateFn = int (*)(DWORD* state);
}  // namespace

BOOL CNVIDIAHybridGraphicsWithDeepIdle::IsCapable() {
  if (IsNLS()) return TRUE;
  if (!IsNVidiaIndexSettingAvailable(CGuid(GUID_NVIDIA_HYBRID_GRAPHICS))) return FALSE;
  if (!IsNVidiaIndexSettingAvailable(CGuid(GUID_NVIDIA_GPU_DEEP_IDLE))) return FALSE;
  const CZoltExtDllNvapi& nvapi = m_nvapi != nullptr ? *m_nvapi : *CZoltExtDllNvapi::GetInstance();
  if (!nvapi.IsInitialized()) return FALSE;
  const auto readState = nvapi.QueryInterfaceAs<StateFn>(kStateId);
  if (readState == nullptr) return FALSE;
  DWORD state = 0;
  return readState(&state) == 0 && state != kStateAbsent ? TRUE : FALSE;
}

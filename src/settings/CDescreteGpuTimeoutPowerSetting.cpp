#include "settings/CDescreteGpuTimeoutPowerSetting.h"

#include "settings/CResourceIndexItem.h"
#include "settings/NVidiaSettingAvailability.h"
#include "win_powrprof.h"

namespace {
constexpr UINT kFirstText = 815;
constexpr UINT kChoices = 10;
}  // namespace

CDescreteGpuTimeoutPowerSetting::CDescreteGpuTimeoutPowerSetting()
    : CRegularIndexPowerSetting(CGuid(GUID_NVIDIA_GPU_SUBGROUP), CGuid(GUID_NVIDIA_DISCRETE_GPU_TIMEOUT)) {
  ItemList().RemoveAll();
  for (UINT i = 0; i < kChoices; ++i) ItemList().Add(new CResourceIndexItem(kFirstText + i, i, i));
}

BOOL CDescreteGpuTimeoutPowerSetting::IsAvailable() {
  return IsNVidiaIndexSettingAvailable(CGuid(GUID_NVIDIA_DISCRETE_GPU_TIMEOUT));
}

/*
 * Offers the two hybrid-graphics choices with fixed texts, 810 for index 0 and 811 for index 1.
 */
#include "settings/CNVidiaHybridGraphicsPowerSetting.h"

#include "settings/CResourceIndexItem.h"
#include "settings/NVidiaSettingAvailability.h"
#include "win_powrprof.h"

namespace {
constexpr UINT kFirstText = 810;
constexpr UINT kChoices = 2;
}  // namespace

CNVidiaHybridGraphicsPowerSetting::CNVidiaHybridGraphicsPowerSetting()
    : CRegularIndexPowerSetting(CGuid(GUID_NVIDIA_GPU_SUBGROUP), CGuid(GUID_NVIDIA_HYBRID_GRAPHICS)) {
  // The base constructor has already listed the system's choices; left in, they would be found
  // first for indexes 0 and 1.
  ItemList().RemoveAll();
  for (UINT i = 0; i < kChoices; ++i) ItemList().Add(new CResourceIndexItem(kFirstText + i, i, i));
}

BOOL CNVidiaHybridGraphicsPowerSetting::IsAvailable() {
  return IsNVidiaIndexSettingAvailable(CGuid(GUID_NVIDIA_HYBRID_GRAPHICS));
}

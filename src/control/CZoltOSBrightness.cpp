#include "control/CZoltOSBrightness.h"

#include "platform/GuidTextAndMarkers.h"
#include "platform/IsOnLinePower.h"
#include "settings/CAdvancedSettings.h"
#include "settings/CDisplay.h"

namespace {

struct ActiveBrightness {
  CBrightnessPowerSetting& Setting() { return settings.GetDisplay()->m_brightness; }
  CAdvancedSettings settings{NoGuid()};
};

}  // namespace

DWORD CZoltOSBrightness::GetLevelCount() {
  ActiveBrightness brightness;
  return static_cast<DWORD>(brightness.Setting().GetItems().GetSize());
}

BOOL CZoltOSBrightness::GetLevel(DWORD* level) {
  if (level == nullptr) return FALSE;
  ActiveBrightness brightness;
  brightness.settings.LoadActiveScheme();
  CBrightnessPowerSetting& setting = brightness.Setting();
  *level = (IsOnLinePower() ? setting.GetAcItem() : setting.GetDcItem())->GetValue();
  return TRUE;
}

BOOL CZoltOSBrightness::SetLevel(DWORD level) {
  ActiveBrightness brightness;
  brightness.settings.LoadActiveScheme();
  CBrightnessPowerSetting& setting = brightness.Setting();
  if (IsOnLinePower()) {
    setting.WriteAcIndex(level);
  } else {
    setting.WriteDcIndex(level);
  }
  brightness.settings.Activate();
  return TRUE;
}

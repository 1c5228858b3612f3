#include "settings/ActiveSchemeProcessorState.h"

#include "platform/GuidTextAndMarkers.h"
#include "platform/IsOnLinePower.h"
#include "settings/CAdvancedSettings.h"
#include "settings/CGfxPowerSettings.h"
#include "settings/CProcessor.h"

namespace {

template <class Setting>
auto* ItemOfPowerSource(Setting& setting) {
  return IsOnLinePower() ? setting.GetAcItem() : setting.GetDcItem();
}

struct ActiveScheme {
  ActiveScheme() {
    settings.SetScheme(NoGuid());
    settings.LoadActiveScheme();
  }
  CAdvancedSettings settings{NoGuid()};
};

}  // namespace

UINT ActiveMaximumProcessorState() {
  ActiveScheme active;
  return ItemOfPowerSource(active.settings.GetProcessor()->m_cpuSpeed.GetMaximum())->GetValue();
}

UINT ActiveGraphicsPowerPlan() {
  ActiveScheme active;
  return ItemOfPowerSource(active.settings.GetGfxPowerSettings()->m_powerPlan)->GetIndex();
}

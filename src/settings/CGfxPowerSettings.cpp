#include "settings/CGfxPowerSettings.h"

CGfxPowerSettings::CGfxPowerSettings()
    : CSubGroup(GUID_INTEL_GRAPHICS_SUBGROUP),
      m_powerPlan(CGuid(GUID_INTEL_GRAPHICS_SUBGROUP), CGuid(GUID_INTEL_GRAPHICS_POWER_PLAN)) {
  AddSettings({&m_powerPlan});
}

CGfxPowerSettings::~CGfxPowerSettings() = default;

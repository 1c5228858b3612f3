/*
 * Pins a fixed set of power settings by reading each one's present value for a default scheme and
 * writing the same value back to that scheme. A separate function hides the processor subgroup
 * through its registry attribute.
 */
#include "image_scheme_values.h"

#include "emu/powrprof.h"
#include "emu/registry.h"
#include "win_powrprof.h"

namespace notebook {

void StoreImageSchemeValues() {
  struct Setting {
    GUID subgroup;
    GUID setting;
  };
  const Setting settings[] = {
      {GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MINIMUM},
      {GUID_PROCESSOR_SETTINGS_SUBGROUP, GUID_PROCESSOR_THROTTLE_MAXIMUM},
      {GUID_VIDEO_SUBGROUP, GUID_VIDEO_POWERDOWN_TIMEOUT},
      {GUID_VIDEO_SUBGROUP, GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS},
      {GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_HYBRID_GRAPHICS},
      {GUID_NVIDIA_GPU_SUBGROUP, GUID_NVIDIA_GPU_DEEP_IDLE},
  };
  using emu::powrprof::Line;
  for (const GUID& scheme : {GUID_TYPICAL_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS, GUID_MIN_POWER_SAVINGS}) {
    for (const Setting& s : settings) {
      for (Line line : {Line::Ac, Line::Dc}) {
        // Six settings, three schemes and two power lines make 36 reads; one that yields no value
        // is skipped and nothing is stored for it.
        const auto value = emu::powrprof::SchemeValue(line, scheme, s.subgroup, s.setting);
        if (value) emu::powrprof::SetSchemeValue(line, scheme, s.subgroup, s.setting, *value);
      }
    }
  }
}

void HideProcessorSettings() {
  // Written without reading the old value first, so attribute bits set earlier are not merged in.
  emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_PROCESSOR_SETTINGS_SUBGROUP), u"Attributes", ATTRIBUTE_HIDE);
}

}  // namespace notebook

/*
 * Turns the processor states the default schemes have now into values stored in each scheme, and
 * separately can hide the processor subgroup.
 */
#include "processor_speed_scheme_values.h"

#include "emu/powrprof.h"
#include "emu/registry.h"
#include "win_powrprof.h"

namespace notebook {

void StoreProcessorSpeedInSchemes() {
  using emu::powrprof::Line;
  for (const GUID& scheme : {GUID_TYPICAL_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS, GUID_MIN_POWER_SAVINGS}) {
    for (const GUID& setting : {GUID_PROCESSOR_THROTTLE_MINIMUM, GUID_PROCESSOR_THROTTLE_MAXIMUM}) {
      for (Line line : {Line::Ac, Line::Dc}) {
        const auto value = emu::powrprof::SchemeValue(line, scheme, GUID_PROCESSOR_SETTINGS_SUBGROUP, setting);
        // Writes back the very value just read; a combination that has none is skipped rather than
        // given an invented one.
        if (value) emu::powrprof::SetSchemeValue(line, scheme, GUID_PROCESSOR_SETTINGS_SUBGROUP, setting, *value);
      }
    }
  }
}

void HideProcessorSettings() {
  emu::registry::SetDword(emu::powrprof::SubgroupKey(GUID_PROCESSOR_SETTINGS_SUBGROUP), u"Attributes", ATTRIBUTE_HIDE);
}

}  // namespace notebook

// The values the maker's image stores in each default power scheme: the
// processor states and the display and GPU settings that battery-saving
// changes touch, as the schemes' own values, so that a feature that changes
// one and puts it back leaves the schemes exactly as they were.
#pragma once

namespace notebook {

// Stores each default scheme's present values of those settings, AC and DC,
// as its own values.
void StoreImageSchemeValues();
// Hides the processor subgroup, as an administrator's setting can: the
// processor speed is then not offered.
void HideProcessorSettings();

}  // namespace notebook

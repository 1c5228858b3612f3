// The processor speed the notebook's user has in each power scheme: the
// minimum and maximum processor states as the schemes' own values, so that a
// feature that lowers the speed and puts it back leaves the schemes exactly
// as they were.
#pragma once

namespace notebook {

// Stores each default scheme's present minimum and maximum states, AC and DC,
// as its own values.
void StoreProcessorSpeedInSchemes();
// Hides the processor subgroup, as an administrator's setting can: the
// processor speed is then not offered.
void HideProcessorSettings();

}  // namespace notebook

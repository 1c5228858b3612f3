// The process-wide list of the display's WMI brightness levels (percentages,
// in the order WMI reports them). Fills and reads share one lock, so a reader
// never sees a half-filled list.
#pragma once
#include "afx.h"

CUIntArray CopyWmiBrightnessLevels();
// Takes the place of the whole list.
void ReplaceWmiBrightnessLevels(const CUIntArray& levels);
// Empties the list and fills it from the display's "WmiMonitorBrightness"
// instance; FALSE, with the list empty, when there is none.
BOOL LoadWmiBrightnessLevels();
// Fills an empty list first, under the same lock, so that parallel first
// uses fill it once; a copy of the list.
CUIntArray CopyWmiBrightnessLevelsLoadedWhenEmpty();

// The firmware's highest display-brightness level, kept process-wide once a
// query succeeds and never reset: the brightness steps and the firmware
// brightness back-end share it.
#pragma once
#include "windows.h"

class CZoltExtDllQkpwr;

// 0 while no query has succeeded.
DWORD KnownHighestFirmwareBrightness();
// The kept level, else asks the firmware (the wrapper's 5 tries); false when
// it does not answer or controls no brightness. Two first queries may both
// ask; they keep the same answer.
bool QueryHighestFirmwareBrightness(CZoltExtDllQkpwr& firmware, DWORD* highest);

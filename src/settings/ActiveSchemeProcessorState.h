// What the turbo tests read of the active scheme, for the current power source.
#pragma once
#include "windows.h"

// The maximum processor state, a percentage.
UINT ActiveMaximumProcessorState();
// The index of the Intel graphics power plan.
UINT ActiveGraphicsPowerPlan();

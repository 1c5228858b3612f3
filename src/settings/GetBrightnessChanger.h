// Picks the brightness steps by what the display offers: WMI's levels when it
// has any, else 16 steps for a firmware with levels 0 to 15, else 8 steps.
#pragma once
#include <memory>

#include "settings/CBrightnessChanger.h"

// A new changer at every call. Only the firmware's highest level stays
// process-wide: once known it is never asked for again; while unknown (0)
// every call asks the firmware anew.
std::unique_ptr<CBrightnessChanger> GetBrightnessChanger();

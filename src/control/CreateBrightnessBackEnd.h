// Picks the brightness back-end of this machine: the operating system's
// setting on Windows 7 clients and later, else WMI when it offers as many
// levels as the firmware, else the firmware, else none.
#pragma once
#include <memory>

#include "control/CZoltBrightness.h"

std::unique_ptr<CZoltBrightness> CreateBrightnessBackEnd();

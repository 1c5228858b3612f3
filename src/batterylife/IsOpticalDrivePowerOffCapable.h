// Whether the Extreme Battery Life mode can switch the optical drive off.
#pragma once
#include "windows.h"

// 1 when the kernel driver reports the drive's figures and power control and
// the drive is off now or sits in the drive bay; else 0. Uses the kernel
// driver's capability flags as last refreshed.
DWORD IsOpticalDrivePowerOffCapable();

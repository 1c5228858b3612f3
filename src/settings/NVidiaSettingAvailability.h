// Whether the NVIDIA GPU subgroup's index settings are offered: the NVIDIA
// driver installs them into every scheme, so the Balanced scheme holding a
// value for the setting tells that the driver is there.
#pragma once
#include "platform/CGuid.h"

// TRUE under the NLS switch and without the power library.
BOOL IsNVidiaIndexSettingAvailable(const CGuid& setting);

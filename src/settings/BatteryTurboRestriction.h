// The one machine model whose turbo is restricted on battery power, named by
// its BIOS build id (the Data text "BatteryTurboExceptionBIOSBuildID"; none
// when it is missing or empty).
#pragma once
#include "windows.h"

class CZoltCtrl;

// The controller's BIOS build id is the exception id, whole and
// case-sensitive, and the machine runs on battery.
bool IsBatteryTurboRestricted(CZoltCtrl& controller);

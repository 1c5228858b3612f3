// The per-battery DWORDs of the dual-mode battery ("BatteryHealth",
// "Automatic"): per user in the battery's settings key, with the machine's
// "DualModeBattery" key as fallback, each taken only as a REG_DWORD.
#pragma once
#include <mutex>

#include "afx.h"

inline constexpr WCHAR kDualModeBatteryMachineKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\DualModeBattery";

// The per-user value when userKey holds it as a REG_DWORD, else the machine
// value, else the default.
DWORD ReadDualModeBatteryValue(const CString& userKey, LPCWSTR valueName, DWORD defaultValue);

// Held across each read-modify-write of these values, so that two requests
// changing different bits of one value do not lose each other's change.
std::unique_lock<std::mutex> LockDualModeBatteryValues();

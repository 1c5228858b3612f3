// Where the Extreme Battery Life mode keeps its state: the mode's own values
// and each item's enable value under the main key, what the items changed
// under "Original", and each item's outcome of the last switch under "Result".
#pragma once
#include "windows.h"

inline constexpr WCHAR kEblKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife";
inline constexpr WCHAR kEblOriginalKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife\\Original";
inline constexpr WCHAR kEblResultKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife\\Result";

inline constexpr WCHAR kEblIsCapable[] = u"IsCapable";
inline constexpr WCHAR kEblEnableTempSettings[] = u"EnableTempSettings";
inline constexpr WCHAR kEblRemainingTimeForCalc[] = u"RemainingTimeForCalc";
inline constexpr WCHAR kEblWattageForCalc[] = u"WattageForCalc";

// The values of EnableTempSettings.
inline constexpr DWORD kEblStateOff = 0;
inline constexpr DWORD kEblStateOn = 1;
inline constexpr DWORD kEblStateSwitchingOff = 2;
inline constexpr DWORD kEblStateSwitchingOn = 3;

// The values of an item's Result: failed or not capable; done, with nothing
// of the item's left in place; applied, its change in place and to be
// undone at the next switch-off.
inline constexpr DWORD kEblResultFailed = 0;
inline constexpr DWORD kEblResultDone = 1;
inline constexpr DWORD kEblResultApplied = 2;

// The product's background process window ("ZoltBkGndWindow", class and
// title): the notifications posted to it and the state words read from it.
// The window may be missing at any time; posting then does nothing and every
// word reads as 0.
#pragma once
#include "windows.h"

inline constexpr WCHAR kBackgroundWindowName[] = u"ZoltBkGndWindow";

// Messages; none takes an lParam.
// wParam: the battery index, 1 or 2.
inline constexpr UINT kBkGndForcedDischargeChanged = 0x8205;
inline constexpr UINT kBkGndAirplaneModeChanged = 0x8207;
inline constexpr UINT kBkGndBatteryLifeModeChanged = 0x81F7;
inline constexpr UINT kBkGndFanControlChanged = 0x81FC;

// Byte indexes of the window words.
// Charge-stop line, summary kind and flags: bits 0-12 battery 1, bits 16-28 battery 2.
inline constexpr int kBkGndChargeStopWord = 0;
// The two summary values: bytes 0-1 battery 1, bytes 2-3 battery 2.
inline constexpr int kBkGndSummaryWord = 16;
// Monitor state: low 16 bits battery 1, high 16 bits battery 2.
inline constexpr int kBkGndMonitorStateWord = 40;
// Background state: bits 0-1 battery 1, bits 2-3 battery 2.
inline constexpr int kBkGndBackgroundStateWord = 136;

// The window, or null when the background process has none.
HWND FindBackgroundWindow();

// The low 32 bits of the word at the byte index; 0 when the window is missing.
DWORD ReadBackgroundWindowWord(int index);

// Posts the message when the window exists; TRUE when it was posted. Never
// waits for the background process.
BOOL PostBackgroundWindowMessage(UINT message, WPARAM wParam = 0);

// Whether the notebook can beep when its lid closes, as the kernel power
// driver's machine key says.
#pragma once
#include "windows.h"

// The DWORD "CapaLidBeep" of HKLM "SOFTWARE\KORR\KORRZT" (32-bit view first,
// then the 64-bit view); 0 when neither view has the key or the value.
DWORD IsLidBeepCapable();

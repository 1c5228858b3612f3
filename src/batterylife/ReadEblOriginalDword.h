// A value an Extreme Battery Life item saved under "Original", told apart
// from no value: a restore with nothing saved must not put back a default
// it never read.
#pragma once
#include "windows.h"

// TRUE and *value when the DWORD is there (per user, then per machine).
BOOL ReadEblOriginalDword(LPCWSTR valueName, DWORD* value);

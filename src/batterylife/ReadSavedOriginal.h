#pragma once
#include "windows.h"

// A value an item saved under "Original" (per user, then per machine); FALSE,
// leaving value alone, when there is none: an item never writes back a value
// it did not save.
BOOL ReadSavedOriginal(LPCWSTR name, DWORD* value);

// The scheme the operating system runs now, asked of "POWRPROF.DLL".
#pragma once
#include "platform/CGuid.h"

// The all-zero GUID when the library, its export or the query fails.
CGuid ReadActiveScheme();

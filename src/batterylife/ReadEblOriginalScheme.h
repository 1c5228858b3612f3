#pragma once
#include "windows.h"

// The scheme that was active when the Extreme Battery Life mode was switched
// on, from the default value of the per-user "Original" key (created when
// missing). The all-zero GUID unless the value is a NUL-terminated braced
// GUID text.
GUID ReadEblOriginalScheme();

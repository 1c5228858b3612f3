// Starting platform threads, with the failures a test may inject.
#pragma once
#include "win_types.h"

namespace emu::kernel {

// The next n thread starts fail with ERROR_NOT_ENOUGH_MEMORY.
void SetThreadStartFailures(DWORD n);

}  // namespace emu::kernel

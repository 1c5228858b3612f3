// The machine's time zone: Central European Time with daylight saving.
#pragma once
#include "win_types.h"

namespace emu::time {

// Local time minus UTC at a UTC instant, in 100 ns units (+1 h or +2 h).
LONGLONG LocalBiasAt(ULONGLONG utcFileTime);

}  // namespace emu::time

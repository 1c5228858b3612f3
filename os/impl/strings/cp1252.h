// Windows-1252, the emulated system's ANSI code page.
#pragma once
#include "win_types.h"

namespace emu::strings {

WCHAR Cp1252ToUnit(unsigned char byte);
// The byte for a UTF-16 unit, or -1 when Windows-1252 has none.
int UnitToCp1252(WCHAR unit);

}  // namespace emu::strings

// The console-and-desktop area's test face: what was written to the process's
// console and which desktops were made.
#pragma once
#include <string>
#include <vector>

#include "win_console.h"

namespace emu::console {

bool HasConsole();
// AllocConsole calls since the reset, failed ones included.
int AllocConsoleCalls();
// Everything written to the consoles since the reset, in order.
std::string ConsoleText();
// The present console's screen buffer; 80 by 300 when it is opened.
COORD ScreenBufferSize();

struct DesktopRecord {
  std::u16string name;
  DWORD flags = 0;
  ACCESS_MASK access = 0;
};
// The desktops CreateDesktopW made (not the ones it opened), in order.
std::vector<DesktopRecord> CreatedDesktops();
// Desktops other than "Default" with a handle open.
std::vector<std::u16string> OpenDesktops();
// The next CreateDesktopW fails with error.
void FailNextCreateDesktop(DWORD error);

}  // namespace emu::console

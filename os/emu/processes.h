// The processes area's plug-in point and test face: a component registers a
// program by its full path ("C:\Windows\System32\rundll32.exe"); CreateProcessW
// runs it on a thread of its own with the command line it was given, and the
// program's answer is the process's exit code.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win_types.h"

namespace emu::processes {

struct Program {
  std::u16string path;  // compared without regard to case
  // Runs as the other process: it must reach the machine only through test
  // faces and plug-in points, never through this process's handle table.
  std::function<DWORD(const std::u16string& commandLine)> run;
};

// Registering a path again replaces its program.
void RegisterProgram(Program program);
void RemoveProgram(std::u16string_view path);

struct Launch {
  std::u16string commandLine;  // as the caller passed it
  std::u16string program;      // the full path that was started, empty when none was found
  DWORD error = 0;             // what CreateProcessW left in the last error when it failed
};
std::vector<Launch> LaunchLog();

// Waits until every process started so far has ended; false when that takes
// longer than timeoutMs of real time.
bool WaitForAllEnded(DWORD timeoutMs = 30000);

}  // namespace emu::processes

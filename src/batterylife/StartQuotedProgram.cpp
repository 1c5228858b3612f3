#include "batterylife/StartQuotedProgram.h"

#include <vector>

#include "windows.h"

BOOL StartQuotedProgram(const CString& program, LPCWSTR argument, PROCESS_INFORMATION& process) {
  const CString line = u"\"" + program + u"\" " + argument;
  // CreateProcessW may write into the command line.
  std::vector<WCHAR> commandLine(line.GetString(), line.GetString() + line.GetLength() + 1);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  process = PROCESS_INFORMATION{};
  // Named as the application too, so that no search of folders takes place.
  return CreateProcessW(program.GetString(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process);
}

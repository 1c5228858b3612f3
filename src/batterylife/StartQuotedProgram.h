// Starts a program by its full path, given as the application and quoted on
// the command line, so that neither a folder search nor a blank in a folder
// name can make another program the one started; one argument follows it.
#pragma once
#include "afx.h"

// No handle inheritance, no creation flags, default start-up information.
// FALSE when it did not start; the caller closes both handles otherwise.
BOOL StartQuotedProgram(const CString& program, LPCWSTR argument, PROCESS_INFORMATION& process);

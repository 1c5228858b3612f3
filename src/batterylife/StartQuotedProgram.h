// Starts a program of the product's by its full path, quoted on the command
// line so that a blank in a folder name cannot make another program the one
// started, with one argument after it.
#pragma once
#include "afx.h"

// No handle inheritance, no creation flags, default start-up information.
// FALSE when it did not start; the caller closes both handles otherwise.
BOOL StartQuotedProgram(const CString& program, LPCWSTR argument, PROCESS_INFORMATION& process);

/*
 * Answers session queries from the two session numbers kept in the namespace, so a change made
 * there shows in the next call.
 */
#include "kernel/object_namespace.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_sysinfo.h"

BOOL ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId) {
  // Only this process's session is known here.
  if (!pSessionId || dwProcessId != GetCurrentProcessId()) {
    // Nothing is written to the output in this case.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pSessionId = emu::kernel::ObjectNamespace::Instance().processSession();
  return TRUE;
}

DWORD WTSGetActiveConsoleSessionId() { return emu::kernel::ObjectNamespace::Instance().consoleSession(); }

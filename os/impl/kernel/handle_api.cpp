/*
 * Implements the basic handle and local memory calls of Win32. Handles are entries in the
 * process-wide HandleTable, except for two fixed pseudo handles that stand for the current process
 * and thread and are recognised by value. Local memory comes straight from the C heap.
 */
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/handle_table.h"
#include "kernel/thread_object.h"
#include "kernel/thread_record.h"
#include "win_error.h"
#include "win_kernel.h"

namespace {

// These values have no table entry, so code that takes a handle must test for them before it looks
// in the table.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

HANDLE GetCurrentProcess() { return kCurrentProcess; }
HANDLE GetCurrentThread() { return kCurrentThread; }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
DWORD GetCurrentThreadId() { return emu::kernel::CurrentThreadId(); }

BOOL CloseHandle(HANDLE hObject) {
  // Closing a pseudo handle is harmless on Windows.
  if (hObject == kCurrentProcess || hObject == kCurrentThread) return TRUE;
  // Closes just this handle's entry; a handle the table does not know gives ERROR_INVALID_HANDLE.
  if (!emu::core::HandleTable::Instance().Close(hObject)) return Fail(ERROR_INVALID_HANDLE);
  return TRUE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL, DWORD dwOptions) {
  // Only this process's handles are reachable; other processes have no table here.
  if (hSourceProcessHandle != kCurrentProcess || hTargetProcessHandle != kCurrentProcess)
    return Fail(ERROR_INVALID_HANDLE);
  if (!lpTargetHandle) return Fail(ERROR_INVALID_PARAMETER);
  auto& table = emu::core::HandleTable::Instance();
  std::shared_ptr<emu::core::KernelObject> object;
  // This starting value serves the current-thread pseudo handle, which has no entry to supply its
  // access; for other handles the lookup is given the variable to fill.
  ACCESS_MASK access = 0x1FFFFF;
  // Resolves the pseudo handle to the calling thread's object, so the duplicate keeps meaning this
  // thread even when another thread uses it.
  if (hSourceHandle == kCurrentThread)
    object = emu::kernel::CurrentThreadObject();
  else
    object = table.Get(hSourceHandle, &access);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  // Without DUPLICATE_SAME_ACCESS the requested access replaces that of the source.
  if (!(dwOptions & DUPLICATE_SAME_ACCESS)) access = dwDesiredAccess;
  *lpTargetHandle = table.Add(std::move(object), access);
  // The source is closed only after the new handle exists, so the object has an entry throughout.
  if (dwOptions & DUPLICATE_CLOSE_SOURCE) table.Close(hSourceHandle);
  return TRUE;
}

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  // A zero-byte block is still a distinct block the caller frees.
  const SIZE_T n = uBytes ? uBytes : 1;
  // Only LMEM_ZEROINIT is looked at among the flags; without it the block's content is undefined.
  void* p = (uFlags & LMEM_ZEROINIT) ? std::calloc(1, n) : std::malloc(n);
  if (!p) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return p;
}

HLOCAL LocalFree(HLOCAL hMem) {
  // The block must come from LocalAlloc, whose malloc and calloc match this free. Null is
  // accepted, and the null result means success.
  std::free(hMem);
  return nullptr;
}

/*
 * Turns handles into waitable objects and passes them to the dispatcher, which does the waiting.
 * Every handle is checked before the wait begins, so a bad one fails the call with no object
 * touched, and a single wait is a multiple wait of one.
 */
#include "kernel/dispatcher.h"
#include "win_error.h"
#include "win_kernel.h"

namespace {

// The right a handle must carry to be waited on.
constexpr ACCESS_MASK kSynchronize = 0x00100000;

}  // namespace

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<emu::kernel::Waitable>> objects;
  for (DWORD i = 0; i < nCount; ++i) {
    ACCESS_MASK access = 0;
    auto waitable =
        std::dynamic_pointer_cast<emu::kernel::Waitable>(emu::core::HandleTable::Instance().Get(lpHandles[i], &access));
    // Null here covers both a handle that names nothing and one whose object is of a kind that
    // can't be waited on.
    if (!waitable) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    if (!(access & kSynchronize)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return WAIT_FAILED;
    }
    // Waiting for all of one object twice cannot be satisfied as Windows defines it.
    if (bWaitAll)
      for (auto& o : objects)
        if (o == waitable) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
    // The list shares ownership, so the objects outlive the wait even if their handles are closed
    // meanwhile.
    objects.push_back(std::move(waitable));
  }
  return emu::kernel::Dispatcher::Instance().Wait(objects, bWaitAll != FALSE, dwMilliseconds);
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

/*
 * Runs emulated threads on detached host threads. CreateThread makes the thread object and its
 * handle, and RunThread then waits out any suspension, calls the start routine and records the
 * end. Suspend counts and exit states are handled under the dispatcher lock, and wakes follow each
 * change.
 */
#include <atomic>
#include <system_error>
#include <thread>

#include "kernel/thread_object.h"
#include "kernel/thread_record.h"
#include "kernel/thread_start.h"
#include "win_error.h"
#include "win_kernel.h"

using emu::core::ObjectKind;
using emu::kernel::Dispatcher;
using emu::kernel::ThreadObject;

namespace {

constexpr ACCESS_MASK kThreadAllAccess = 0x1FFFFF;

// How many coming CreateThread calls are to fail.
std::atomic<DWORD> startFailures{0};

bool TakeInjectedFailure() {
  DWORD n = startFailures.load();
  // A failed exchange reloads n, so the loop retries with the current count and stops at zero
  // without wrapping below it.
  while (n > 0)
    if (startFailures.compare_exchange_weak(n, n - 1)) return true;
  return false;
}

void RunThread(const std::shared_ptr<ThreadObject>& self, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
  // Ties the host thread to its ID and object before the start routine can use either.
  emu::kernel::AdoptThread(self->id(), self);
  auto& d = Dispatcher::Instance();
  {
    auto held = d.Lock();
    // A suspended thread already has a host thread, which parks here until its suspend count is 0.
    d.BlockUntil(held, [&] { return self->suspendCount() == 0; });
  }
  const DWORD code = start(parameter);
  // The thread's mutexes are abandoned before it counts as ended, so that a
  // waiter that saw it end finds them abandoned.
  auto held = d.Lock();
  emu::kernel::AbandonOwned();
  self->MarkEnded(code);
  d.WakeAll();
}

}  // namespace

namespace emu::kernel {
void SetThreadStartFailures(DWORD n) { startFailures = n; }
}  // namespace emu::kernel

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (TakeInjectedFailure()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const DWORD id = emu::kernel::NewThreadId();
  auto self = std::make_shared<ThreadObject>(id, (dwCreationFlags & CREATE_SUSPENDED) ? 1 : 0);
  auto& table = emu::core::HandleTable::Instance();
  // The handle is made before the host thread, so a failed start has to close it again.
  HANDLE h = table.Add(self, kThreadAllAccess);
  try {
    // The host thread gets its own reference to the object, so closing the handle early does not
    // destroy it while the thread runs.
    std::thread(RunThread, self, lpStartAddress, lpParameter).detach();
  } catch (const std::system_error&) {
    table.Close(h);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (lpThreadId) *lpThreadId = id;
  return h;
}

// Returns the suspend count from before the call: 1 for a thread created suspended and not yet
// resumed. Failure is 0xFFFFFFFF.
DWORD ResumeThread(HANDLE hThread) {
  auto t = emu::core::HandleTable::Instance().GetAs<ThreadObject>(hThread, ObjectKind::Thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  auto& d = Dispatcher::Instance();
  DWORD before;
  {
    auto held = d.Lock();
    before = t->Resume();
  }
  d.WakeAll();
  return before;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto t = emu::core::HandleTable::Instance().GetAs<ThreadObject>(hThread, ObjectKind::Thread);
  if (!t || !lpExitCode) {
    SetLastError(t ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The lock keeps the ended flag and the exit code consistent with each other. A thread that
  // returns STILL_ACTIVE (259) as its code cannot be told from a running one here.
  auto held = Dispatcher::Instance().Lock();
  *lpExitCode = t->ended() ? t->exitCode() : STILL_ACTIVE;
  return TRUE;
}

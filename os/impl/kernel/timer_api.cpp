/*
 * Creates, opens, sets and cancels waitable timers by handle. SetWaitableTimer first turns the due
 * time into platform clock ticks, then hands the change to WithTimer, which checks the handle and
 * its rights, applies the change under the dispatcher lock and wakes the waiters. Bad parameters
 * are therefore reported before a bad handle.
 */
#include "kernel/named_create.h"
#include "kernel/timer_object.h"
#include "time/platform_clock.h"
#include "win_error.h"
#include "win_kernel.h"

using emu::core::ObjectKind;
using emu::kernel::Dispatcher;
using emu::kernel::TimerObject;

namespace {

template <class F>
BOOL WithTimer(HANDLE h, F change) {
  ACCESS_MASK access = 0;
  auto timer = emu::core::HandleTable::Instance().GetAs<TimerObject>(h, ObjectKind::WaitableTimer, &access);
  if (!timer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle must carry the modify right; a timer opened without it can't be set or cancelled
  // through that handle.
  if (!(access & TIMER_MODIFY_STATE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto& d = Dispatcher::Instance();
  {
    auto held = d.Lock();
    change(*timer);
  }
  // Waiters may have gone to sleep on the old due time, so they are woken to look again.
  d.WakeAll();
  return TRUE;
}

}  // namespace

HANDLE CreateWaitableTimerW(LPSECURITY_ATTRIBUTES lpTimerAttributes, BOOL bManualReset, LPCWSTR lpTimerName) {
  return emu::kernel::CreateForProcess(lpTimerName, lpTimerAttributes, ObjectKind::WaitableTimer,
                                       [&] { return std::make_shared<TimerObject>(bManualReset != FALSE); });
}

HANDLE OpenWaitableTimerW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpTimerName) {
  return emu::kernel::OpenForProcess(lpTimerName, dwDesiredAccess, ObjectKind::WaitableTimer);
}

// Completion routines run as asynchronous calls on an alertable thread; nothing
// on this machine waits alertably, so none is accepted.
BOOL SetWaitableTimer(HANDLE hTimer, const LARGE_INTEGER* lpDueTime, LONG lPeriod,
                      PTIMERAPCROUTINE pfnCompletionRoutine, LPVOID, BOOL) {
  if (!lpDueTime || lPeriod < 0 || pfnCompletionRoutine) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& clock = emu::time::PlatformClock::Instance();
  const ULONGLONG now = clock.Ticks();
  const LONGLONG due = lpDueTime->QuadPart;
  ULONGLONG dueTicks;
  // A negative due time is relative: -500 at tick 2000 falls due at 2500.
  if (due < 0) {
    dueTicks = now + static_cast<ULONGLONG>(-due);
  } else {
    const ULONGLONG utc = clock.UtcNow();
    const ULONGLONG absolute = static_cast<ULONGLONG>(due);
    // An absolute time is carried over to the tick clock by its distance from now. With utc 1000
    // and now 50, a due time of 1300 gives 350, while 900 is already past and gives 50, due at
    // once.
    dueTicks = absolute > utc ? now + (absolute - utc) : now;
  }
  const ULONGLONG period = static_cast<ULONGLONG>(lPeriod) * emu::time::kTicksPerMs;
  return WithTimer(hTimer, [&](TimerObject& t) { t.Set(dueTicks, period); });
}

BOOL CancelWaitableTimer(HANDLE hTimer) {
  return WithTimer(hTimer, [](TimerObject& t) { t.Cancel(); });
}

#include "kernel/dispatcher.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "kernel/thread_record.h"
#include "time/platform_clock.h"
#include "win_kernel.h"

namespace emu::kernel {
namespace {

// How long a virtual-time wait gives other threads, in real time, to signal it
// before the clock jumps ahead.
constexpr auto kVirtualGrace = std::chrono::milliseconds(20);

using Objects = std::vector<std::shared_ptr<Waitable>>;

std::optional<DWORD> TrySatisfy(const Objects& objects, bool waitAll, DWORD tid, ULONGLONG now) {
  if (!waitAll) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->IsSignalled(tid, now))
        return static_cast<DWORD>((objects[i]->Acquire(tid) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
    return std::nullopt;
  }
  // Every object is looked at, so that each timer brings its state up to now.
  bool all = true;
  for (auto& o : objects) all = o->IsSignalled(tid, now) && all;
  if (!all) return std::nullopt;
  std::optional<DWORD> abandoned;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->Acquire(tid) && !abandoned) abandoned = static_cast<DWORD>(WAIT_ABANDONED_0 + i);
  return abandoned.value_or(WAIT_OBJECT_0);
}

ULONGLONG EarliestWake(const Objects& objects, std::optional<ULONGLONG> deadline) {
  ULONGLONG wake = deadline.value_or(0);
  for (auto& o : objects) {
    ULONGLONG due = o->DueTicks();
    if (due && (wake == 0 || due < wake)) wake = due;
  }
  return wake;
}

}  // namespace

Dispatcher& Dispatcher::Instance() {
  // Never destroyed: threads still running at process exit may wait or end.
  static auto* d = new Dispatcher;
  return *d;
}

DWORD Dispatcher::Wait(const Objects& objects, bool waitAll, DWORD milliseconds) {
  auto& clock = time::PlatformClock::Instance();
  const DWORD tid = CurrentThreadId();
  std::unique_lock held(lock_);
  std::optional<ULONGLONG> deadline;
  if (milliseconds != INFINITE) deadline = clock.Ticks() + milliseconds * time::kTicksPerMs;

  for (auto& o : objects) o->waiters_.push_back(tid);
  auto leave = [&] {
    for (auto& o : objects) {
      auto it = std::find(o->waiters_.begin(), o->waiters_.end(), tid);
      if (it != o->waiters_.end()) o->waiters_.erase(it);
      o->OnWaitEnded(tid);
    }
  };

  auto graceEnd = std::chrono::steady_clock::now() + kVirtualGrace;
  for (;;) {
    const ULONGLONG now = clock.Ticks();
    if (auto result = TrySatisfy(objects, waitAll, tid, now)) {
      leave();
      return *result;
    }
    if (deadline && now >= *deadline) {
      leave();
      return WAIT_TIMEOUT;
    }
    const ULONGLONG wake = EarliestWake(objects, deadline);
    // In virtual time only finite waits move the clock; an endless wait waits
    // for whoever moves it or signals.
    if (wake == 0 || (!deadline && clock.IsVirtual())) {
      changed_.wait(held);
    } else if (wake <= now) {
      continue;
    } else if (!clock.IsVirtual()) {
      changed_.wait_for(held, std::chrono::nanoseconds((wake - now) * 100));
    } else if (std::chrono::steady_clock::now() < graceEnd) {
      changed_.wait_until(held, graceEnd);
    } else {
      clock.AdvanceTo(wake);
      changed_.notify_all();
      graceEnd = std::chrono::steady_clock::now() + kVirtualGrace;
    }
  }
}

}  // namespace emu::kernel

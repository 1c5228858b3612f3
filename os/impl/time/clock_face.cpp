#include "emu/clock.h"
#include "kernel/dispatcher.h"
#include "time/civil_time.h"
#include "time/platform_clock.h"

namespace emu::clock {

void UseVirtualTime(const SYSTEMTIME& utcStart) {
  // A malformed start is a test's mistake; the epoch of file times stands in.
  time::PlatformClock::Instance().UseVirtual(time::ToFileTime(utcStart).value_or(0));
  kernel::Dispatcher::Instance().WakeAll();
}

void Advance(ULONGLONG milliseconds) {
  time::PlatformClock::Instance().Advance(milliseconds * time::kTicksPerMs);
  kernel::Dispatcher::Instance().WakeAll();
}

void UseRealTime() {
  time::PlatformClock::Instance().UseReal();
  kernel::Dispatcher::Instance().WakeAll();
}

bool IsVirtual() { return time::PlatformClock::Instance().IsVirtual(); }
ULONGLONG Now() { return time::PlatformClock::Instance().UtcNow(); }

}  // namespace emu::clock

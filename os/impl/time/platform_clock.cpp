#include "time/platform_clock.h"

#include "time/civil_time.h"

namespace emu::time {

PlatformClock& PlatformClock::Instance() {
  // Never destroyed: threads still running at process exit may read it.
  static auto* clock = new PlatformClock;
  return *clock;
}

PlatformClock::PlatformClock() : boot_(std::chrono::steady_clock::now()) {}

ULONGLONG PlatformClock::RealTicksLocked() const {
  auto elapsed = std::chrono::steady_clock::now() - boot_;
  return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100) +
         realOffset_;
}

ULONGLONG PlatformClock::Ticks() const {
  std::lock_guard g(lock_);
  return virtual_ ? virtualTicks_ : RealTicksLocked();
}

ULONGLONG PlatformClock::UtcNow() const {
  std::lock_guard g(lock_);
  if (virtual_) return virtualUtc_;
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  auto units = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  return kUnixEpochFileTime + static_cast<ULONGLONG>(units);
}

bool PlatformClock::IsVirtual() const {
  std::lock_guard g(lock_);
  return virtual_;
}

void PlatformClock::UseVirtual(ULONGLONG utcStart) {
  std::lock_guard g(lock_);
  if (!virtual_) virtualTicks_ = RealTicksLocked();
  virtual_ = true;
  virtualUtc_ = utcStart;
}

void PlatformClock::UseReal() {
  std::lock_guard g(lock_);
  if (!virtual_) return;
  virtual_ = false;
  ULONGLONG real = RealTicksLocked();
  if (virtualTicks_ > real) realOffset_ += virtualTicks_ - real;
}

void PlatformClock::Advance(ULONGLONG delta) {
  std::lock_guard g(lock_);
  if (!virtual_) return;
  virtualTicks_ += delta;
  virtualUtc_ += delta;
}

void PlatformClock::AdvanceTo(ULONGLONG targetTicks) {
  std::lock_guard g(lock_);
  if (!virtual_ || targetTicks <= virtualTicks_) return;
  virtualUtc_ += targetTicks - virtualTicks_;
  virtualTicks_ = targetTicks;
}

}  // namespace emu::time

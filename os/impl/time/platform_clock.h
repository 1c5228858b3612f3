// The clock behind every time the platform answers. Ticks count 100 ns units
// since the emulated boot and never run backwards; the UTC time is a file time.
#pragma once
#include <chrono>
#include <mutex>

#include "win_types.h"

namespace emu::time {

class PlatformClock {
 public:
  static PlatformClock& Instance();

  ULONGLONG Ticks() const;
  ULONGLONG UtcNow() const;
  bool IsVirtual() const;

  void UseVirtual(ULONGLONG utcStart);
  void UseReal();
  // In virtual time only: moves the clock forward by delta, or up to target
  // when that lies ahead. Callers wake the waits themselves.
  void Advance(ULONGLONG delta);
  void AdvanceTo(ULONGLONG targetTicks);

 private:
  PlatformClock();
  ULONGLONG RealTicksLocked() const;

  mutable std::mutex lock_;
  std::chrono::steady_clock::time_point boot_;
  // Added to real ticks so that leaving virtual time keeps ticks monotonic.
  ULONGLONG realOffset_ = 0;
  bool virtual_ = false;
  ULONGLONG virtualTicks_ = 0;
  ULONGLONG virtualUtc_ = 0;
};

inline constexpr ULONGLONG kTicksPerMs = 10000;

}  // namespace emu::time

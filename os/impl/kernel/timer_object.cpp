/*
 * A timer changes state only when it is looked at: IsSignalled calls Refresh, which compares the
 * due time with now.
 */
#include "kernel/timer_object.h"

namespace emu::kernel {

void TimerObject::Refresh(ULONGLONG now) {
  if (!active_ || now < due_) return;
  signalled_ = true;
  if (period_ == 0) {
    active_ = false;
    return;
  }
  // Periods missed while nobody looked signal once, as on Windows.
  due_ += ((now - due_) / period_ + 1) * period_;
}

bool TimerObject::IsSignalled(DWORD, ULONGLONG now) {
  Refresh(now);
  return signalled_;
}

bool TimerObject::Acquire(DWORD) {
  if (!manual_) signalled_ = false;
  return false;
}

void TimerObject::Set(ULONGLONG dueTicks, ULONGLONG periodTicks) {
  signalled_ = false;
  active_ = true;
  due_ = dueTicks;
  period_ = periodTicks;
}

}  // namespace emu::kernel

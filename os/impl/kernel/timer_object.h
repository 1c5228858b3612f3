// A waitable timer on the platform clock: manual reset (stays signalled) or
// synchronization (one satisfied wait resets it), one-shot or periodic.
#pragma once
#include "kernel/dispatcher.h"

namespace emu::kernel {

class TimerObject : public Waitable {
 public:
  explicit TimerObject(bool manualReset) : Waitable(core::ObjectKind::WaitableTimer), manual_(manualReset) {}

  // The rest run under the dispatcher lock; times are platform clock ticks.
  bool IsSignalled(DWORD threadId, ULONGLONG now) override;
  bool Acquire(DWORD threadId) override;
  ULONGLONG DueTicks() const override { return active_ ? due_ : 0; }
  void Set(ULONGLONG dueTicks, ULONGLONG periodTicks);
  void Cancel() { active_ = false; }

 private:
  void Refresh(ULONGLONG now);

  bool manual_;
  bool signalled_ = false;
  bool active_ = false;
  ULONGLONG due_ = 0;
  ULONGLONG period_ = 0;
};

}  // namespace emu::kernel

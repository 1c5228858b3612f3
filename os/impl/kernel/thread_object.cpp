/*
 * Ending counts once, so a later MarkEnded changes nothing, and Resume stops at zero instead of
 * wrapping.
 */
#include "kernel/thread_object.h"

namespace emu::kernel {

void ThreadObject::MarkEnded(DWORD exitCode) {
  if (ended_) return;
  ended_ = true;
  exitCode_ = exitCode;
}

DWORD ThreadObject::Resume() {
  DWORD before = suspendCount_;
  if (suspendCount_ > 0) --suspendCount_;
  return before;
}

}  // namespace emu::kernel

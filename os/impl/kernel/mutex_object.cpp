/*
 * Tracks owner, recursion count and abandonment, and reports changes of ownership to the thread
 * records.
 */
#include "kernel/mutex_object.h"

#include "kernel/thread_record.h"

namespace emu::kernel {

bool MutexObject::IsSignalled(DWORD threadId, ULONGLONG) { return owner_ == 0 || owner_ == threadId; }

bool MutexObject::Acquire(DWORD threadId) {
  // Two acquires by one thread need two releases before the owner is cleared.
  if (owner_ == threadId) {
    ++count_;
    return false;
  }
  owner_ = threadId;
  count_ = 1;
  // shared_from_this needs the mutex to be held by a shared_ptr already.
  NoteOwned(shared_from_this());
  bool wasAbandoned = abandoned_;
  abandoned_ = false;
  return wasAbandoned;
}

bool MutexObject::Release(DWORD threadId) {
  if (owner_ != threadId || count_ == 0) return false;
  if (--count_ == 0) {
    owner_ = 0;
    NoteReleased(this);
  }
  return true;
}

void MutexObject::Abandon() {
  owner_ = 0;
  count_ = 0;
  abandoned_ = true;
}

}  // namespace emu::kernel

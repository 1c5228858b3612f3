// A mutex: owned by one thread, recursively; abandoned when its owner ends
// without releasing it, which the next wait that takes it reports.
#pragma once
#include "kernel/dispatcher.h"

namespace emu::kernel {

class MutexObject : public Waitable, public std::enable_shared_from_this<MutexObject> {
 public:
  MutexObject() : Waitable(core::ObjectKind::Mutex) {}

  // The rest run under the dispatcher lock.
  bool IsSignalled(DWORD threadId, ULONGLONG now) override;
  bool Acquire(DWORD threadId) override;
  // False when the calling thread does not own the mutex.
  bool Release(DWORD threadId);
  void Abandon();
  DWORD owner() const { return owner_; }
  bool abandoned() const { return abandoned_; }

 private:
  DWORD owner_ = 0;
  unsigned count_ = 0;
  bool abandoned_ = false;
};

}  // namespace emu::kernel

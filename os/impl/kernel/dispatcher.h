// Waits on kernel objects. The signal state of every waitable object is
// guarded by the one dispatcher lock, so that a wait on several objects sees
// them together and takes them at once (wait-all takes all or none).
//
// Another area's waitable object (a process, say) derives from Waitable and
// changes its state under Dispatcher::Lock(), then calls WakeAll().
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "core/handle_table.h"

namespace emu::kernel {

class Waitable : public core::KernelObject {
 public:
  using KernelObject::KernelObject;

  // All three run under the dispatcher lock; now is the platform clock's ticks.
  virtual bool IsSignalled(DWORD threadId, ULONGLONG now) = 0;
  // Takes the object for the thread whose wait it satisfies; true when the
  // object was an abandoned mutex.
  virtual bool Acquire(DWORD threadId) {
    (void)threadId;
    return false;
  }
  // The ticks at which the object will signal itself (a timer), 0 for never.
  virtual ULONGLONG DueTicks() const { return 0; }
  // The thread's wait on the object is over, satisfied or not.
  virtual void OnWaitEnded(DWORD threadId) { (void)threadId; }

  // The threads now waiting on the object, oldest first (under the lock).
  const std::vector<DWORD>& waiters() const { return waiters_; }

 private:
  friend class Dispatcher;
  std::vector<DWORD> waiters_;
};

class Dispatcher {
 public:
  static Dispatcher& Instance();

  std::unique_lock<std::mutex> Lock() { return std::unique_lock(lock_); }
  // After a state change; with or without the lock held.
  void WakeAll() { changed_.notify_all(); }
  // Blocks the calling thread until the condition holds, under a held lock.
  template <class Pred>
  void BlockUntil(std::unique_lock<std::mutex>& held, Pred pred) {
    changed_.wait(held, pred);
  }

  // WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i or WAIT_TIMEOUT; the time-out is
  // in milliseconds of the platform clock. Objects must be distinct for wait-all.
  DWORD Wait(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll, DWORD milliseconds);

 private:
  Dispatcher() = default;
  std::mutex lock_;
  std::condition_variable changed_;
};

}  // namespace emu::kernel

/*
 * Runs waits and mutex releases on one private thread, so that thread, not the caller, owns what
 * is taken. Public calls queue a job and block until it has run, which lets jobs refer to the
 * caller's locals. Jobs run one at a time, so a long wait delays a later release.
 */
#include "kernel/face_holder.h"

#include <future>

#include "kernel/mutex_object.h"
#include "kernel/thread_record.h"
#include "win_kernel.h"

namespace emu::kernel {

// The thread starts here and uses the other members at once, so thread_ must stay the last one
// declared.
FaceHolder::FaceHolder() : thread_([this] { Loop(); }) {}

FaceHolder::~FaceHolder() {
  {
    std::lock_guard g(lock_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void FaceHolder::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock g(lock_);
      changed_.wait(g, [&] { return ending_ || !jobs_.empty(); });
      // Leaves only with an empty queue, so jobs queued before the end still run.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop();
    }
    job();
  }
}

// Must not be called from a job: the holder's thread would wait for itself.
void FaceHolder::RunOnThread(const std::function<void()>& job) {
  std::promise<void> done;
  {
    std::lock_guard g(lock_);
    jobs_.push([&] {
      job();
      done.set_value();
    });
  }
  changed_.notify_all();
  done.get_future().wait();
}

DWORD FaceHolder::Wait(std::shared_ptr<Waitable> object, DWORD timeoutMs) {
  DWORD result = WAIT_FAILED;
  RunOnThread([&] {
    result = Dispatcher::Instance().Wait({object}, false, timeoutMs);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0) held_.push_back(object);
  });
  return result;
}

bool FaceHolder::ReleaseMutex(const std::shared_ptr<core::KernelObject>& object) {
  auto mutex = std::dynamic_pointer_cast<MutexObject>(object);
  if (!mutex) return false;
  bool released = false;
  RunOnThread([&] {
    auto& d = Dispatcher::Instance();
    {
      auto held = d.Lock();
      // Runs inside the job, so CurrentThreadId is the holder's thread, the one that took the
      // mutex.
      released = mutex->Release(CurrentThreadId());
    }
    if (!released) return;
    d.WakeAll();
    // Removes one entry per release, matching the one that each successful Wait added, so a mutex
    // taken twice stays held after one release.
    for (auto it = held_.begin(); it != held_.end(); ++it)
      if (it->get() == mutex.get()) {
        held_.erase(it);
        break;
      }
  });
  return released;
}

}  // namespace emu::kernel

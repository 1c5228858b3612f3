// A thread as a kernel object: signalled when the thread ends, with its exit
// code and suspend count.
#pragma once
#include "kernel/dispatcher.h"

namespace emu::kernel {

class ThreadObject : public Waitable {
 public:
  ThreadObject(DWORD id, DWORD suspendCount)
      : Waitable(core::ObjectKind::Thread), id_(id), suspendCount_(suspendCount) {}

  DWORD id() const { return id_; }
  // The rest run under the dispatcher lock.
  bool IsSignalled(DWORD, ULONGLONG) override { return ended_; }
  void MarkEnded(DWORD exitCode);
  bool ended() const { return ended_; }
  DWORD exitCode() const { return exitCode_; }
  DWORD suspendCount() const { return suspendCount_; }
  // Answers the count before the call.
  DWORD Resume();

 private:
  DWORD id_;
  DWORD suspendCount_;
  bool ended_ = false;
  DWORD exitCode_ = 0;
};

}  // namespace emu::kernel

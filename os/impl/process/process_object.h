// A started process as a kernel object: signalled when its program returns,
// with the program's answer as its exit code.
#pragma once
#include "kernel/dispatcher.h"

namespace emu::processes_impl {

class ProcessObject : public kernel::Waitable {
 public:
  explicit ProcessObject(DWORD id) : Waitable(core::ObjectKind::Process), id_(id) {}

  DWORD id() const { return id_; }
  // Under the dispatcher lock.
  bool IsSignalled(DWORD, ULONGLONG) override { return ended_; }
  void MarkEnded(DWORD exitCode) {
    ended_ = true;
    exitCode_ = exitCode;
  }
  bool ended() const { return ended_; }
  DWORD exitCode() const { return exitCode_; }

 private:
  DWORD id_;
  bool ended_ = false;
  DWORD exitCode_ = 0;
};

}  // namespace emu::processes_impl

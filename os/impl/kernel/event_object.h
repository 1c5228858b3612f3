// An event: manual reset (stays signalled until reset) or auto reset (one
// satisfied wait resets it).
#pragma once
#include "kernel/dispatcher.h"

namespace emu::kernel {

class EventObject : public Waitable {
 public:
  EventObject(bool manualReset, bool initialState)
      : Waitable(core::ObjectKind::Event), manual_(manualReset), signalled_(initialState) {}

  // The rest run under the dispatcher lock.
  bool IsSignalled(DWORD threadId, ULONGLONG now) override;
  bool Acquire(DWORD threadId) override;
  void OnWaitEnded(DWORD threadId) override;
  void Set() { signalled_ = true; }
  void Reset() { signalled_ = false; }
  // Releases the threads waiting now (one of them for an auto-reset event) and
  // leaves the event reset.
  void Pulse();
  bool signalled() const { return signalled_; }

 private:
  bool manual_;
  bool signalled_;
  // Waiters a pulse released that have not yet returned.
  std::vector<DWORD> pulsed_;
};

}  // namespace emu::kernel

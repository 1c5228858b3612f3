/*
 * Decides when an event satisfies a wait, keeping the lasting signal apart from pulses, which are
 * recorded as the ids of the released threads.
 */
#include "kernel/event_object.h"

#include <algorithm>

namespace emu::kernel {

bool EventObject::IsSignalled(DWORD threadId, ULONGLONG) {
  return signalled_ || std::find(pulsed_.begin(), pulsed_.end(), threadId) != pulsed_.end();
}

bool EventObject::Acquire(DWORD threadId) {
  auto it = std::find(pulsed_.begin(), pulsed_.end(), threadId);
  // A pulsed thread uses up its own release and not the signal. If thread 7 is pulsed and the
  // event is then set, 7 returns and the signal remains for another wait.
  if (it != pulsed_.end())
    pulsed_.erase(it);
  else if (!manual_)
    signalled_ = false;
  return false;
}

void EventObject::OnWaitEnded(DWORD threadId) {
  auto it = std::find(pulsed_.begin(), pulsed_.end(), threadId);
  // Drops a release left over when the wait ended by time-out or another object; otherwise it
  // would satisfy this thread's next wait.
  if (it != pulsed_.end()) pulsed_.erase(it);
}

void EventObject::Pulse() {
  signalled_ = false;
  pulsed_.clear();
  const auto& w = waiters();
  if (manual_)
    pulsed_ = w;
  else if (!w.empty())
    pulsed_.push_back(w.front());
}

}  // namespace emu::kernel

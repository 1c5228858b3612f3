// What the platform keeps for each thread that calls it: its thread
// identifier, the mutexes it owns (abandoned when it ends), and the thread
// object that stands for it.
#pragma once
#include <memory>
#include <vector>

#include "win_types.h"

namespace emu::kernel {

class MutexObject;
class ThreadObject;

DWORD CurrentThreadId();
// A fresh identifier, for a thread about to be started.
DWORD NewThreadId();
// Called first thing on a thread the platform started, with the identifier and
// object its creator handed out.
void AdoptThread(DWORD id, std::shared_ptr<ThreadObject> self);
// The object standing for the calling thread (made on first use for threads
// the platform did not start).
std::shared_ptr<ThreadObject> CurrentThreadObject();

// Under the dispatcher lock.
void NoteOwned(const std::shared_ptr<MutexObject>& mutex);
void NoteReleased(const MutexObject* mutex);
// Abandons every mutex the calling thread still owns.
void AbandonOwned();

}  // namespace emu::kernel

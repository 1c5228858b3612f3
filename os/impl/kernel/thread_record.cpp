/*
 * Keeps one record per thread, whose destructor announces the thread's end to anyone waiting.
 * NoteOwned and NoteReleased keep the record's list of mutexes, and what is still listed is
 * abandoned by AbandonOwned or when the record is destroyed.
 */
#include "kernel/thread_record.h"

#include <algorithm>
#include <atomic>

#include "kernel/dispatcher.h"
#include "kernel/mutex_object.h"
#include "kernel/thread_object.h"

namespace emu::kernel {
namespace {

struct ThreadRecord {
  DWORD id = 0;
  std::vector<std::weak_ptr<MutexObject>> owned;
  std::shared_ptr<ThreadObject> self;

  ~ThreadRecord() {
    auto& d = Dispatcher::Instance();
    // Abandoning and ending happen under one lock, so a woken waiter sees both.
    auto held = d.Lock();
    AbandonLocked();
    // An exit code recorded earlier stands, because MarkEnded ignores this 0 once the thread has
    // ended.
    if (self) self->MarkEnded(0);
    d.WakeAll();
  }

  void AbandonLocked() {
    for (auto& weak : owned)
      if (auto m = weak.lock()) m->Abandon();
    owned.clear();
  }
};

thread_local ThreadRecord record;

}  // namespace

DWORD NewThreadId() {
  // Multiples of 4, as on Windows, never 0.
  static std::atomic<DWORD> next{1};
  return next.fetch_add(1) * 4;
}

DWORD CurrentThreadId() {
  if (record.id == 0) record.id = NewThreadId();
  return record.id;
}

void AdoptThread(DWORD id, std::shared_ptr<ThreadObject> self) {
  record.id = id;
  record.self = std::move(self);
}

std::shared_ptr<ThreadObject> CurrentThreadObject() {
  if (!record.self) record.self = std::make_shared<ThreadObject>(CurrentThreadId(), 0);
  return record.self;
}

void NoteOwned(const std::shared_ptr<MutexObject>& mutex) { record.owned.push_back(mutex); }

void NoteReleased(const MutexObject* mutex) {
  auto& owned = record.owned;
  owned.erase(std::remove_if(owned.begin(), owned.end(),
                             [&](const std::weak_ptr<MutexObject>& w) {
                               // An entry whose mutex no longer exists is swept out as well.
                               auto m = w.lock();
                               return !m || m.get() == mutex;
                             }),
              owned.end());
}

void AbandonOwned() { record.AbandonLocked(); }

}  // namespace emu::kernel

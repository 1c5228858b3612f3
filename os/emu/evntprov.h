// The event-tracing area's test face and plug-in point: a component watches
// a provider and is called with each event written to it.
#pragma once
#include <functional>
#include <vector>

#include "win_evntprov.h"

namespace emu::evntprov {

struct WrittenEvent {
  GUID provider{};
  EVENT_DESCRIPTOR descriptor{};
  std::vector<std::vector<BYTE>> data;  // the user data, one entry per descriptor
};

// Called on the writer's thread, after the event was logged, with no lock held.
using EventWatcher = std::function<void(const WrittenEvent&)>;
// Answers a cookie for Unwatch. A watched provider counts as enabled.
int Watch(const GUID& provider, EventWatcher watcher);
void Unwatch(int cookie);

std::vector<WrittenEvent> EventLog();
void ClearEventLog();
// Registrations not yet unregistered.
size_t RegistrationCount();

}  // namespace emu::evntprov

// The tracing area's test face: registered providers, sessions that enable
// them, and the sink every message lands in whatever a session's level.
#pragma once
#include <string>
#include <vector>

#include "win_trace.h"

namespace emu::trace {

struct Provider {
  GUID controlGuid;
  std::u16string name;
};
std::vector<Provider> Providers();

// Enables (or re-enables at another level and flags) the provider with this
// control GUID, now or when it registers; its callback runs either way.
void EnableProvider(REFGUID controlGuid, UCHAR level, ULONG flags = 0xFFFFFFFFu);
void DisableProvider(REFGUID controlGuid);

struct Event {
  std::u16string provider;  // the application name it registered with
  UCHAR level = 0;
  ULONG flags = 0;
  std::u16string text;
  DWORD threadId = 0;
};
std::vector<Event> Events();
void ClearEvents();

// Copies messages at this level or more severe to stderr; TRACE_LEVEL_NONE (the default) turns it off.
void SetEcho(UCHAR level);

}  // namespace emu::trace

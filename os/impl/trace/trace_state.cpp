#include <deque>
#include <iostream>
#include <map>
#include <mutex>

#include "emu/machine.h"
#include "emu/trace.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_string.h"

namespace {

constexpr TRACEHANDLE kSessionLogger = 1;
// A long run keeps the newest messages rather than growing without bound.
constexpr size_t kSinkLimit = 100000;

struct Registration {
  GUID guid;
  std::u16string name;
  PTRACE_ENABLE_CALLBACK callback = nullptr;
  PVOID context = nullptr;
};

struct Session {
  UCHAR level = 0;
  ULONG flags = 0;
};

struct State {
  std::mutex lock;
  // Serializes enable callbacks so that a provider sees its enables in order.
  std::recursive_mutex callbacks;
  std::map<TRACEHANDLE, Registration> providers;
  std::map<GUID, Session> sessions;
  std::deque<emu::trace::Event> sink;
  UCHAR echo = TRACE_LEVEL_NONE;
  TRACEHANDLE next = 0x1000;
};

State& state() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static State& s = *new State;
  return s;
}

const char* levelName(UCHAR level) {
  switch (level) {
    case TRACE_LEVEL_CRITICAL: return "critical";
    case TRACE_LEVEL_ERROR: return "error";
    case TRACE_LEVEL_WARNING: return "warning";
    case TRACE_LEVEL_INFORMATION: return "information";
    case TRACE_LEVEL_VERBOSE: return "verbose";
    default: return "trace";
  }
}

// Notifies every registration of guid; callbacks run without the state lock,
// so one may write a message or query the face.
void notify(REFGUID guid, bool enabled, const Session& session) {
  auto& s = state();
  std::lock_guard order(s.callbacks);
  std::vector<Registration> targets;
  {
    std::lock_guard g(s.lock);
    for (const auto& [h, r] : s.providers)
      if (r.guid == guid && r.callback) targets.push_back(r);
  }
  for (const auto& r : targets)
    r.callback(r.context, enabled ? 1 : 0, enabled ? session.level : 0, enabled ? session.flags : 0,
               enabled ? kSessionLogger : 0);
}

void reset() {
  auto& s = state();
  std::lock_guard g(s.lock);
  s.sessions.clear();
  s.sink.clear();
  s.echo = TRACE_LEVEL_NONE;
}

const bool registered = [] {
  emu::RegisterArea({.name = "trace", .rank = 1, .reset = reset});
  return true;
}();

}  // namespace

ULONG RegisterTraceProvider(REFGUID controlGuid, LPCWSTR applicationName, PTRACE_ENABLE_CALLBACK enableCallback,
                            PVOID context, TRACEHANDLE* provider) {
  if (provider == nullptr) return ERROR_INVALID_PARAMETER;
  auto& s = state();
  std::lock_guard order(s.callbacks);
  Session session;
  bool enabled = false;
  {
    std::lock_guard g(s.lock);
    const TRACEHANDLE h = ++s.next;
    s.providers[h] = {controlGuid, applicationName ? std::u16string(applicationName, wcsnlen16(applicationName, 1024))
                                                   : std::u16string(),
                      enableCallback, context};
    *provider = h;
    if (auto it = s.sessions.find(controlGuid); it != s.sessions.end()) {
      session = it->second;
      enabled = true;
    }
  }
  if (enabled && enableCallback) enableCallback(context, 1, session.level, session.flags, kSessionLogger);
  return ERROR_SUCCESS;
}

ULONG UnregisterTraceProvider(TRACEHANDLE provider) {
  auto& s = state();
  std::lock_guard order(s.callbacks);  // no enable callback of it runs after this returns
  std::lock_guard g(s.lock);
  return s.providers.erase(provider) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

ULONG TraceMessageWrite(TRACEHANDLE provider, UCHAR level, ULONG flags, LPCWSTR text) {
  auto& s = state();
  emu::trace::Event e;
  UCHAR echo = TRACE_LEVEL_NONE;
  {
    std::lock_guard g(s.lock);
    auto it = s.providers.find(provider);
    if (it == s.providers.end()) return ERROR_INVALID_HANDLE;
    e.provider = it->second.name;
    echo = s.echo;
  }
  e.level = level;
  e.flags = flags;
  if (text) e.text.assign(text, wcsnlen16(text, 65536));
  e.threadId = GetCurrentThreadId();
  if (echo != TRACE_LEVEL_NONE && level != TRACE_LEVEL_NONE && level <= echo)
    std::cerr << '[' << ToUtf8(e.provider) << "] " << levelName(level) << ": " << ToUtf8(e.text) << '\n';
  std::lock_guard g(s.lock);
  if (s.sink.size() >= kSinkLimit) s.sink.pop_front();
  s.sink.push_back(std::move(e));
  return ERROR_SUCCESS;
}

namespace emu::trace {

std::vector<Provider> Providers() {
  auto& s = state();
  std::lock_guard g(s.lock);
  std::vector<Provider> out;
  for (const auto& [h, r] : s.providers) out.push_back({r.guid, r.name});
  return out;
}

void EnableProvider(REFGUID controlGuid, UCHAR level, ULONG flags) {
  Session session{level, flags};
  {
    auto& s = state();
    std::lock_guard g(s.lock);
    s.sessions[controlGuid] = session;
  }
  notify(controlGuid, true, session);
}

void DisableProvider(REFGUID controlGuid) {
  {
    auto& s = state();
    std::lock_guard g(s.lock);
    if (!s.sessions.erase(controlGuid)) return;
  }
  notify(controlGuid, false, {});
}

std::vector<Event> Events() {
  auto& s = state();
  std::lock_guard g(s.lock);
  return {s.sink.begin(), s.sink.end()};
}

void ClearEvents() {
  auto& s = state();
  std::lock_guard g(s.lock);
  s.sink.clear();
}

void SetEcho(UCHAR level) {
  auto& s = state();
  std::lock_guard g(s.lock);
  s.echo = level;
}

}  // namespace emu::trace

// Provider registrations, the events written to them and their watchers.
#include <map>
#include <mutex>

#include "emu/evntprov.h"
#include "emu/machine.h"
#include "win_error.h"

namespace emu::evntprov {
namespace {

// The largest event a session takes, user data included.
constexpr size_t kMaxEventBytes = 64 * 1024;

struct WatchEntry {
  GUID provider;
  EventWatcher watcher;
};

struct Providers {
  std::mutex lock;
  std::map<REGHANDLE, GUID> registrations;
  // Handles are never reused within a run, so a stale handle stays invalid.
  REGHANDLE next = 1;
  std::map<int, WatchEntry> watchers;
  int nextCookie = 1;
  std::vector<WrittenEvent> log;
};

Providers& providers() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Providers& p = *new Providers;
  return p;
}

void reset() {
  auto& p = providers();
  std::lock_guard g(p.lock);
  p.registrations.clear();
  p.watchers.clear();
  p.log.clear();
}

struct Registrar {
  Registrar() { RegisterArea({"evntprov", 40, reset, nullptr, nullptr}); }
} registrar;

bool providerOf(REGHANDLE handle, GUID* provider) {
  auto& p = providers();
  std::lock_guard g(p.lock);
  auto it = p.registrations.find(handle);
  if (it == p.registrations.end()) return false;
  *provider = it->second;
  return true;
}

bool watched(const GUID& provider) {
  auto& p = providers();
  std::lock_guard g(p.lock);
  for (auto& [cookie, w] : p.watchers)
    if (w.provider == provider) return true;
  return false;
}

}  // namespace

int Watch(const GUID& provider, EventWatcher watcher) {
  auto& p = providers();
  std::lock_guard g(p.lock);
  int cookie = p.nextCookie++;
  p.watchers[cookie] = {provider, std::move(watcher)};
  return cookie;
}

void Unwatch(int cookie) {
  auto& p = providers();
  std::lock_guard g(p.lock);
  p.watchers.erase(cookie);
}

std::vector<WrittenEvent> EventLog() {
  auto& p = providers();
  std::lock_guard g(p.lock);
  return p.log;
}

void ClearEventLog() {
  auto& p = providers();
  std::lock_guard g(p.lock);
  p.log.clear();
}

size_t RegistrationCount() {
  auto& p = providers();
  std::lock_guard g(p.lock);
  return p.registrations.size();
}

}  // namespace emu::evntprov

using namespace emu::evntprov;

ULONG EventRegister(LPCGUID ProviderId, PENABLECALLBACK, PVOID, PREGHANDLE RegHandle) {
  if (!ProviderId || !RegHandle) return ERROR_INVALID_PARAMETER;
  auto& p = providers();
  std::lock_guard g(p.lock);
  REGHANDLE handle = p.next++;
  p.registrations[handle] = *ProviderId;
  *RegHandle = handle;
  return ERROR_SUCCESS;
}

ULONG EventUnregister(REGHANDLE RegHandle) {
  auto& p = providers();
  std::lock_guard g(p.lock);
  return p.registrations.erase(RegHandle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

ULONG EventWrite(REGHANDLE RegHandle, PCEVENT_DESCRIPTOR EventDescriptor, ULONG UserDataCount,
                 PEVENT_DATA_DESCRIPTOR UserData) {
  WrittenEvent event;
  if (!providerOf(RegHandle, &event.provider)) return ERROR_INVALID_HANDLE;
  if (!EventDescriptor) return ERROR_INVALID_PARAMETER;
  if (UserDataCount > MAX_EVENT_DATA_DESCRIPTORS || (UserDataCount && !UserData)) return ERROR_INVALID_PARAMETER;
  event.descriptor = *EventDescriptor;
  size_t total = 0;
  for (ULONG i = 0; i < UserDataCount; ++i) {
    total += UserData[i].Size;
    if (total > kMaxEventBytes) return ERROR_ARITHMETIC_OVERFLOW;
    const auto* bytes = reinterpret_cast<const BYTE*>(static_cast<UINT_PTR>(UserData[i].Ptr));
    if (!bytes && UserData[i].Size) return ERROR_INVALID_PARAMETER;
    event.data.emplace_back(bytes, bytes + UserData[i].Size);
  }
  std::vector<EventWatcher> toCall;
  {
    auto& p = providers();
    std::lock_guard g(p.lock);
    p.log.push_back(event);
    for (auto& [cookie, w] : p.watchers)
      if (w.provider == event.provider) toCall.push_back(w.watcher);
  }
  for (auto& watcher : toCall) watcher(event);
  return ERROR_SUCCESS;
}

BOOLEAN EventEnabled(REGHANDLE RegHandle, PCEVENT_DESCRIPTOR) {
  GUID provider;
  return providerOf(RegHandle, &provider) && watched(provider) ? 1 : 0;
}

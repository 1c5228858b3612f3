/*
 * Provides the Win32 event calls on top of EventObject and the handle table. Create and open go
 * through the shared named-object helpers. Set, reset and pulse all pass through WithEvent, which
 * checks the handle and its access, changes the event under the dispatcher lock and then wakes the
 * waiting threads to test their objects again.
 */
#include "kernel/event_object.h"
#include "kernel/named_create.h"
#include "win_error.h"
#include "win_kernel.h"

namespace {

using emu::core::ObjectKind;
using emu::kernel::Dispatcher;
using emu::kernel::EventObject;

template <class F>
BOOL WithEvent(HANDLE h, ACCESS_MASK needed, F change) {
  ACCESS_MASK access = 0;
  auto event = emu::core::HandleTable::Instance().GetAs<EventObject>(h, ObjectKind::Event, &access);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Every needed bit must be granted, and a refusal leaves the event unchanged.
  if ((access & needed) != needed) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto& d = Dispatcher::Instance();
  {
    auto held = d.Lock();
    change(*event);
  }
  // Called after the lock is released, so woken threads do not at once block on it. Waking after a
  // reset is harmless, since each waiter tests its condition again.
  d.WakeAll();
  return TRUE;
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  return emu::kernel::CreateForProcess(lpName, lpEventAttributes, ObjectKind::Event, [&] {
    // Any nonzero BOOL counts as true, so 2 works like TRUE.
    return std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE);
  });
}

HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpName) {
  return emu::kernel::OpenForProcess(lpName, dwDesiredAccess, ObjectKind::Event);
}

BOOL SetEvent(HANDLE hEvent) { return WithEvent(hEvent, EVENT_MODIFY_STATE, [](EventObject& e) { e.Set(); }); }
BOOL ResetEvent(HANDLE hEvent) { return WithEvent(hEvent, EVENT_MODIFY_STATE, [](EventObject& e) { e.Reset(); }); }
BOOL PulseEvent(HANDLE hEvent) { return WithEvent(hEvent, EVENT_MODIFY_STATE, [](EventObject& e) { e.Pulse(); }); }

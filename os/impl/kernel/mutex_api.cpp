/*
 * Implements the mutex calls of the process on top of the named-object helpers, the handle table
 * and the dispatcher, whose lock guards ownership.
 */
#include "kernel/mutex_object.h"
#include "kernel/named_create.h"
#include "kernel/thread_record.h"
#include "win_error.h"
#include "win_kernel.h"

using emu::core::ObjectKind;
using emu::kernel::Dispatcher;
using emu::kernel::MutexObject;

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName) {
  // Initial ownership goes only with creating the mutex, not with opening an existing one.
  return emu::kernel::CreateForProcess(lpName, lpMutexAttributes, ObjectKind::Mutex, [&] {
    auto m = std::make_shared<MutexObject>();
    if (bInitialOwner) {
      // For a named mutex this runs inside the namespace's lock, so the dispatcher lock is taken
      // second. Code that holds the dispatcher lock must not call into the namespace, or the two
      // could deadlock.
      auto held = Dispatcher::Instance().Lock();
      m->Acquire(emu::kernel::CurrentThreadId());
    }
    return m;
  });
}

HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpName) {
  return emu::kernel::OpenForProcess(lpName, dwDesiredAccess, ObjectKind::Mutex);
}

BOOL ReleaseMutex(HANDLE hMutex) {
  auto m = emu::core::HandleTable::Instance().GetAs<MutexObject>(hMutex, ObjectKind::Mutex);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto& d = Dispatcher::Instance();
  bool released;
  {
    auto held = d.Lock();
    released = m->Release(emu::kernel::CurrentThreadId());
  }
  if (!released) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // Waiters are also woken when a recursive hold remains; they then find the mutex still owned.
  d.WakeAll();
  return TRUE;
}

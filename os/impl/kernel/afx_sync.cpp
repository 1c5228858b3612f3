/*
 * Wraps kernel handles and an in-process lock in the MFC synchronisation classes. CEvent and
 * CMutex create a handle that the CSyncObject base waits on and closes, while CCriticalSection
 * uses its own m_sect. CSingleLock records whether its last Lock succeeded, so its destructor
 * releases only what it took.
 */
#include "afx_sync.h"

#include "afx_except.h"

CSyncObject::CSyncObject(LPCWSTR) {}

CSyncObject::~CSyncObject() {
  if (m_hObject) CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD dwTimeout) {
  const DWORD r = WaitForSingleObject(m_hObject, dwTimeout);
  // An abandoned mutex counts as locked, because such a wait does hand ownership to the caller.
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCWSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName) {
  // The constructor takes the initial state before the reset mode, but CreateEventW wants them the
  // other way round.
  m_hObject = CreateEventW(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
  if (!m_hObject) AfxThrowResourceException();
}

// The leading :: selects the Win32 function; the bare name would find this member instead.
BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }

CMutex::CMutex(BOOL bInitiallyOwn, LPCWSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName) {
  m_hObject = CreateMutexW(lpsaAttribute, bInitiallyOwn, lpszName);
  if (!m_hObject) AfxThrowResourceException();
}

BOOL CMutex::Unlock() { return ReleaseMutex(m_hObject); }

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) {}

// The time-out is ignored: the call blocks until the lock is free.
BOOL CCriticalSection::Lock(DWORD) {
  m_sect.lock();
  return TRUE;
}

BOOL CCriticalSection::Unlock() {
  m_sect.unlock();
  return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject) {
  if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeOut) {
  m_bAcquired = m_pObject->Lock(dwTimeOut);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  // Without an acquired lock this does nothing and returns TRUE, so the destructor may follow an
  // explicit Unlock. A failed release leaves m_bAcquired set.
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}

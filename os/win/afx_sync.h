// The class library's synchronization objects over the kernel's events and
// mutexes, and the lock that releases what it took when it goes out of scope.
#pragma once
#include <mutex>

#include "win_kernel.h"

class CSyncObject {
 public:
  explicit CSyncObject(LPCWSTR pstrName);
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;
  // Closes the kernel object's handle.
  virtual ~CSyncObject();

  // TRUE when the wait took the object (an abandoned mutex counts as taken).
  virtual BOOL Lock(DWORD dwTimeout = INFINITE);
  virtual BOOL Unlock() = 0;
  operator HANDLE() const { return m_hObject; }

  HANDLE m_hObject = nullptr;
};

class CEvent : public CSyncObject {
 public:
  // Throws CResourceException* when the event cannot be created or opened.
  explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCWSTR lpszName = nullptr,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
  BOOL SetEvent();
  BOOL ResetEvent();
  BOOL PulseEvent();
  BOOL Unlock() override { return TRUE; }
};

class CMutex : public CSyncObject {
 public:
  // Throws CResourceException* when the mutex cannot be created or opened.
  explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCWSTR lpszName = nullptr,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
  BOOL Unlock() override;
};

// A lock within the process, without a kernel object: the owning thread may
// take it again.
class CCriticalSection : public CSyncObject {
 public:
  CCriticalSection();
  // A critical section has no time-out; it waits until it is free.
  BOOL Lock(DWORD dwTimeout = INFINITE) override;
  BOOL Unlock() override;

 private:
  std::recursive_mutex m_sect;
};

class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;
  ~CSingleLock();

  BOOL Lock(DWORD dwTimeOut = INFINITE);
  BOOL Unlock();
  BOOL IsLocked() const { return m_bAcquired; }

 private:
  CSyncObject* m_pObject;
  BOOL m_bAcquired = FALSE;
};

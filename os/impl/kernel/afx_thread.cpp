#include "afx_thread.h"

namespace {

DWORD ThreadEntry(LPVOID p) {
  auto* thread = static_cast<CWinThread*>(p);
  const UINT code = thread->m_pfnThreadProc(thread->m_pThreadParams);
  // Without auto-delete the owner may delete the object as soon as the thread
  // has ended, so it is not touched after this.
  if (thread->m_bAutoDelete) delete thread;
  return code;
}

}  // namespace

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pThreadParams(pParam), m_pfnThreadProc(pfnThreadProc) {}

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  auto* thread = new CWinThread(pfnThreadProc, pParam);
  // Always started suspended, so that the object is complete before the thread can delete it.
  DWORD id = 0;
  thread->m_hThread =
      CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, thread, dwCreateFlags | CREATE_SUSPENDED, &id);
  if (!thread->m_hThread) {
    delete thread;
    return nullptr;
  }
  thread->m_nThreadID = id;
  if (!(dwCreateFlags & CREATE_SUSPENDED)) thread->ResumeThread();
  return thread;
}

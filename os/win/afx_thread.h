// The class library's worker thread. The object stands for the thread; with
// m_bAutoDelete TRUE (the default) it deletes itself when the thread ends,
// otherwise its owner waits for m_hThread and deletes it.
#pragma once
#include "win_kernel.h"

using AFX_THREADPROC = UINT (*)(LPVOID);

class CWinThread {
 public:
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
  // Closes the thread's handle; the thread itself runs on.
  virtual ~CWinThread();

  DWORD ResumeThread();

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  LPVOID m_pThreadParams;
  AFX_THREADPROC m_pfnThreadProc;
};

// Starts pfnThreadProc(pParam) on a new thread; null when the thread cannot be
// started. With CREATE_SUSPENDED the thread runs only after ResumeThread.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

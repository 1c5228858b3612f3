// The Smart Connect log "ISSC.log" in the product's output folder: one
// time-stamped line per call, the file opened and closed around each line,
// and a named mutex that keeps lines whole across threads and processes.
#pragma once
#include "afx.h"

class CISSCLogger {
 public:
  // Built on the first call (also when first calls arrive in parallel) and
  // destroyed when the module unloads.
  static CISSCLogger& GetInstance();

  // Takes the path from the output folder and creates or opens the mutex;
  // GetInstance builds the process's one object, tests build their own.
  CISSCLogger();
  CISSCLogger(const CISSCLogger&) = delete;
  CISSCLogger& operator=(const CISSCLogger&) = delete;
  virtual ~CISSCLogger();

  // One line "YYYY/MM/DD hh:mm:ss: text" of local time from a printf-style format.
  template <class... Args>
  void Log(LPCWSTR format, const Args&... args) {
    CString text;
    text.Format(format, args...);
    LogText(text);
  }

  // "" when the output folder is unknown: nothing is logged then.
  CString GetPath() const { return m_path; }

  // A peer that hangs holding the mutex costs a line, not the request.
  static constexpr DWORD kMutexWaitMs = 5000;
  static constexpr ULONGLONG kMaxFileBytes = 0x100000;

 private:
  // Under the mutex; the line is dropped when the mutex cannot be had.
  void LogText(const CString& text);
  void WriteLine(const CString& text);
  BOOL OpenLogFile();

  CString m_path;
  CStdioFile m_file;
  HANDLE m_mutex = nullptr;
};

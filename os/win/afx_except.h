// The class library's exceptions. They are thrown as pointers, the way the
// class library throws them, so that `catch (CException* e) { e->Delete(); }`
// releases them.
#pragma once
#include "win_types.h"

class CException {
 public:
  CException() = default;
  CException(const CException&) = delete;
  CException& operator=(const CException&) = delete;
  virtual ~CException() = default;
  // Frees an exception caught by pointer.
  void Delete() { delete this; }
};

class CMemoryException : public CException {};
class CResourceException : public CException {};
class CInvalidArgException : public CException {};
class CNotSupportedException : public CException {};

class CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  explicit CFileException(int cause = none, LONG lOsError = -1) : m_cause(cause), m_lOsError(lOsError) {}
  int m_cause;
  LONG m_lOsError;
};

[[noreturn]] inline void AfxThrowMemoryException() { throw new CMemoryException; }
[[noreturn]] inline void AfxThrowResourceException() { throw new CResourceException; }
[[noreturn]] inline void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
[[noreturn]] inline void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
[[noreturn]] inline void AfxThrowFileException(int cause, LONG lOsError = -1) {
  throw new CFileException(cause, lOsError);
}

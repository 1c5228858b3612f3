// Rapid Resume's diagnostic log: lines on a console of the process's own,
// written only while the product's debug switch is 1.
#pragma once
#include <mutex>

#include "windows.h"

class CRapidResumeLogger {
 public:
  // Built on the first call (also when first calls arrive in parallel) and
  // destroyed when the module unloads.
  static CRapidResumeLogger& Instance();

  // Reads the debug switch; Instance builds the process's one object, tests
  // build their own.
  CRapidResumeLogger();
  CRapidResumeLogger(const CRapidResumeLogger&) = delete;
  CRapidResumeLogger& operator=(const CRapidResumeLogger&) = delete;
  virtual ~CRapidResumeLogger() = default;

  // One line "MM-DD-YYYY  hh:mm:ss   text  number" of local time, at most 254
  // characters with its line end. Only lines with console set are written;
  // the first opens the console. Parallel writers never open two consoles
  // and their lines never mix.
  void Write(LPCSTR text, int number, BOOL console);

 private:
  DWORD m_debug = 0;
};

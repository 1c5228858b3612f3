// Common base of the wrappers of outside libraries: the loaded module and the
// status a wrapper reports when the library or one of its exports is missing.
#pragma once
#include "windows.h"

class CZoltExtDll {
 public:
  // The status every wrapper reports for a missing library or export.
  static constexpr DWORD kMissingStatus = 3;

  CZoltExtDll() = default;
  CZoltExtDll(const CZoltExtDll&) = delete;
  CZoltExtDll& operator=(const CZoltExtDll&) = delete;
  virtual ~CZoltExtDll();

  bool IsLoaded() const { return m_hModule != nullptr; }

 protected:
  // The export by name, looked up anew on every call; null when the module is
  // not loaded or lacks it.
  FARPROC FindExport(LPCSTR name) const;
  template <class Fn>
  Fn FindExportAs(LPCSTR name) const {
    return ProcAs<Fn>(FindExport(name));
  }

  // Frees the module when one is loaded; every derived destructor ends here.
  void FreeModule();

  HMODULE m_hModule = nullptr;
  DWORD m_failureCode = kMissingStatus;
};

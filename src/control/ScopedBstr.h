// A BSTR made from a text and freed when it goes.
#pragma once
#include "win_oleauto.h"

class ScopedBstr {
 public:
  explicit ScopedBstr(LPCWSTR text) : m_text(SysAllocString(text)) {}
  ~ScopedBstr() { SysFreeString(m_text); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  operator BSTR() const { return m_text; }  // NOLINT: passed where the interfaces take a BSTR

 private:
  BSTR m_text;
};

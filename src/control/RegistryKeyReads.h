// Small pieces shared by the registry readers: a key closed on every path
// out of a function, and value reads that never run past their buffers.
#pragma once
#include "afx.h"

class ScopedRegKey {
 public:
  ScopedRegKey() = default;
  ScopedRegKey(const ScopedRegKey&) = delete;
  ScopedRegKey& operator=(const ScopedRegKey&) = delete;
  ~ScopedRegKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  PHKEY out() { return &m_key; }
  HKEY get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

// A value of at most 4 bytes, read as a little-endian DWORD; a longer one is unreadable.
bool QueryRegDword(HKEY key, LPCWSTR valueName, DWORD& value);
// A text value read into a buffer of maxBytes (at most MAX_PATH units): a value
// that does not fit is a failed read, and one without a terminator ends with its data.
bool QueryRegBoundedText(HKEY key, LPCWSTR valueName, DWORD maxBytes, CString& text);

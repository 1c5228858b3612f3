// The capability bits that the maker's power service publishes in the
// registry ("Type2"), decoded into ten flags.
#pragma once
#include "windows.h"

class CZoltKorrZtSvc {
 public:
  static constexpr int kFlagCount = 10;

  CZoltKorrZtSvc() = default;
  virtual ~CZoltKorrZtSvc();

  // Fills flags[0] to flags[9] (flags 1 to 10) with 0 or 1 from the value's
  // bits 4, 5, 6, 7, 10, 11, 10 or 11, 15, 18 and 19; all 0 when the key or a
  // 4-byte REG_DWORD "Type2" is missing. Returns flags.
  DWORD* ReadCapability(DWORD* flags);

  // "Type2" as the last successful read found it; 0 before one.
  DWORD GetRawCapability() const { return m_type2; }

 private:
  DWORD m_type2 = 0;
};

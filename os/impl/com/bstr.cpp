#include <cstdlib>
#include <cstring>

#include "win_oleauto.h"

// A BSTR points just past its 4-byte length prefix, which counts bytes.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT len) {
  const size_t bytes = static_cast<size_t>(len) * sizeof(OLECHAR);
  auto* block = static_cast<BYTE*>(std::malloc(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  const DWORD prefix = static_cast<DWORD>(bytes);
  std::memcpy(block, &prefix, sizeof(prefix));
  auto* text = reinterpret_cast<OLECHAR*>(block + sizeof(DWORD));
  if (strIn != nullptr) {
    std::memcpy(text, strIn, bytes);
  } else {
    std::memset(text, 0, bytes);
  }
  text[len] = u'\0';
  return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  UINT len = 0;
  while (psz[len] != u'\0') ++len;
  return SysAllocStringLen(psz, len);
}

void SysFreeString(BSTR bstrString) {
  if (bstrString != nullptr) std::free(reinterpret_cast<BYTE*>(bstrString) - sizeof(DWORD));
}

UINT SysStringLen(BSTR pbstr) {
  if (pbstr == nullptr) return 0;
  DWORD prefix = 0;
  std::memcpy(&prefix, reinterpret_cast<const BYTE*>(pbstr) - sizeof(DWORD), sizeof(prefix));
  return prefix / sizeof(OLECHAR);
}

// Small helpers shared by the registry tests.
#pragma once
#include <string>
#include <vector>

#include "win_error.h"
#include "win_registry.h"

namespace regtest {

inline std::vector<BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<BYTE> out;
  for (int v : values) out.push_back(static_cast<BYTE>(v));
  return out;
}

inline std::vector<BYTE> Utf16(std::u16string_view text, bool terminated) {
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  if (terminated) out.insert(out.end(), {0, 0});
  return out;
}

// Opens or creates with the given rights; null on failure.
inline HKEY Create(HKEY root, const char16_t* path, REGSAM sam = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  return RegCreateKeyExW(root, path, 0, nullptr, 0, sam, nullptr, &key, nullptr) == ERROR_SUCCESS ? key : nullptr;
}

inline HKEY Open(HKEY root, const char16_t* path, REGSAM sam = KEY_READ) {
  HKEY key = nullptr;
  return RegOpenKeyExW(root, path, 0, sam, &key) == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace regtest

// Value data as the registry stores it, for priming values byte by byte.
#pragma once
#include <cstring>
#include <string_view>
#include <vector>

#include "emu/registry.h"
#include "win_registry.h"
#include "win_types.h"

namespace registry_bytes {

using Bytes = std::vector<BYTE>;

inline Bytes Dword(DWORD v) {
  Bytes b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

// UTF-16 bytes of text; with the terminator unless told otherwise.
inline Bytes Text(std::u16string_view text, bool terminated = true) {
  Bytes b(text.size() * 2);
  if (!b.empty()) std::memcpy(b.data(), text.data(), b.size());
  if (terminated) b.insert(b.end(), {0, 0});
  return b;
}

// Stores a value byte for byte, as another writer may have left it: the
// registry functions would complete a string without its terminator. The
// view is KEY_WOW64_32KEY or not, as a RegCreateKeyExW of the key would take it.
inline bool Prime(HKEY root, std::u16string_view subKey, const WCHAR* name, DWORD type, Bytes data,
                  REGSAM view = 0) {
  std::u16string path = root == HKEY_LOCAL_MACHINE ? u"HKLM\\" : u"HKCU\\";
  constexpr std::u16string_view kSoftware = u"SOFTWARE\\";
  if (root == HKEY_LOCAL_MACHINE && (view & KEY_WOW64_32KEY) && subKey.starts_with(kSoftware)) {
    path += u"SOFTWARE\\WOW6432Node\\";
    subKey.remove_prefix(kSoftware.size());
  }
  path += subKey;
  return emu::registry::SetValue(path, name ? name : u"", type, std::move(data));
}

}  // namespace registry_bytes

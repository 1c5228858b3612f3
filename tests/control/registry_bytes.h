// Value data as the registry stores it, for priming values byte by byte.
#pragma once
#include <cstring>
#include <string_view>
#include <vector>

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

}  // namespace registry_bytes

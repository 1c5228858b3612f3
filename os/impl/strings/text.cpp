#include <algorithm>

#include "strings/utf8.h"
#include "win_string.h"

namespace {

// Case pairs of the letters Windows-1252 can show; the others stay as they are.
constexpr WCHAR kPairs[][2] = {{0x160, 0x161}, {0x152, 0x153}, {0x17D, 0x17E}, {0x178, 0xFF}};

WCHAR UpperUnit(WCHAR c) {
  if (c >= u'a' && c <= u'z') return static_cast<WCHAR>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<WCHAR>(c - 0x20);
  for (auto& p : kPairs)
    if (c == p[1]) return p[0];
  return c;
}

WCHAR LowerUnit(WCHAR c) {
  if (c >= u'A' && c <= u'Z') return static_cast<WCHAR>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<WCHAR>(c + 0x20);
  for (auto& p : kPairs)
    if (c == p[0]) return p[1];
  return c;
}

}  // namespace

size_t wcslen16(const WCHAR* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

size_t wcsnlen16(const WCHAR* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n] != 0) ++n;
  return n;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    WCHAR x = UpperUnit(a[i]), y = UpperUnit(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

std::u16string ToUpper(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = UpperUnit(c);
  return out;
}

std::u16string ToLower(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = LowerUnit(c);
  return out;
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  emu::strings::EncodeUtf8(s, false, out);
  return out;
}

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  emu::strings::DecodeUtf8(s, false, out);
  return out;
}

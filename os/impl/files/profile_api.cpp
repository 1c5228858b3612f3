/*
 * Implements the Windows .ini calls by loading the whole file into lines on each call, with no
 * cache in between. The readers hold the profile lock just for the load and then search their own
 * copy. The writer holds it from load to rewrite, so two writers here cannot lose each other's
 * change and a reader here does not load a half-written file. Section and key names compare
 * without regard to case.
 */
#include <mutex>

#include "files/profile_text.h"
#include "win_error.h"
#include "win_file.h"
#include "win_kernel.h"
#include "win_string.h"

using emu::files_impl::EntryOf;
using emu::files_impl::ProfileText;
using emu::files_impl::SectionOf;

namespace {

// Profile writes read, change and rewrite the whole file.
std::mutex& profileLock() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static std::mutex& m = *new std::mutex;
  return m;
}

// Null becomes an empty string, and the scan for the NUL stops after 32767 units.
std::u16string text(LPCWSTR s) { return s ? std::u16string(s, wcsnlen16(s, 32767)) : std::u16string(); }

// Copies a NUL-separated list ending in a double NUL, truncated as Windows does.
DWORD copyList(const std::vector<std::u16string>& items, LPWSTR out, DWORD size) {
  if (size < 2) {
    if (size == 1) out[0] = 0;
    return 0;
  }
  DWORD at = 0;
  for (const auto& item : items) {
    for (char16_t c : item) {
      // Two places stay free for the closing NULs. With items "a" and "bc" and size 5, a, NUL and
      // b go in; then at is 3, c does not fit, two NULs end the list and 3 is returned. With size
      // 10 the result is 5, which counts the NUL after each item but not the final extra one.
      if (at + 2 >= size) {
        out[at] = 0;
        out[at + 1] = 0;
        return size - 2;
      }
      out[at++] = c;
    }
    if (at + 2 >= size) {
      out[at] = 0;
      out[at + 1] = 0;
      return size - 2;
    }
    out[at++] = 0;
  }
  out[at] = 0;
  return at;
}

// Truncates to leave room for the NUL and returns the length without it: "hello" into size 4 gives
// "hel" and 3. Size 0 is handled first because size - 1 would wrap.
DWORD copyValue(const std::u16string& value, LPWSTR out, DWORD size) {
  if (size == 0) return 0;
  const size_t n = std::min<size_t>(value.size(), size - 1);
  value.copy(out, n);
  out[n] = 0;
  return static_cast<DWORD>(n);
}

// A value in matching quotes loses them.
std::u16string unquote(std::u16string v) {
  // The size test keeps a lone quote character from matching itself as both ends.
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// The flag is set anew at each header, so repeated sections of one name are searched in file order
// and the first matching key wins. A line "key=" is found with an empty value, so callers do not
// use their default for it.
std::optional<std::u16string> findValue(const ProfileText& t, const std::u16string& section, const std::u16string& key) {
  bool in = false;
  for (const auto& line : t.lines) {
    if (auto s = SectionOf(line)) {
      in = EqualsNoCase(*s, section);
      continue;
    }
    if (!in) continue;
    if (auto e = EntryOf(line); e && EqualsNoCase(e->first, key)) return unquote(e->second);
  }
  return std::nullopt;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName) {
  if (lpReturnedString == nullptr || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ProfileText t;
  {
    std::lock_guard g(profileLock());
    t = emu::files_impl::ReadProfile(emu::files_impl::ProfilePath(lpFileName));
  }
  // Set after the read, so nothing done there can overwrite it. A missing file is not an early
  // exit: it has no lines, so the default or an empty list follows.
  SetLastError(t.existed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  // A null section lists the section names, whatever the key is; a null key alone lists the keys
  // of the named section.
  if (lpAppName == nullptr || lpKeyName == nullptr) {
    std::vector<std::u16string> names;
    bool in = false;
    for (const auto& line : t.lines) {
      if (auto s = SectionOf(line)) {
        in = lpAppName && EqualsNoCase(*s, text(lpAppName));
        if (!lpAppName) names.push_back(*s);
      } else if (in) {
        if (auto e = EntryOf(line)) names.push_back(e->first);
      }
    }
    return copyList(names, lpReturnedString, nSize);
  }
  auto value = findValue(t, text(lpAppName), text(lpKeyName));
  if (!value) {
    // The default loses its trailing blanks, as Windows trims it.
    std::u16string d = text(lpDefault);
    while (!d.empty() && d.back() == u' ') d.pop_back();
    value = d;
  }
  return copyValue(*value, lpReturnedString, nSize);
}

UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  if (lpAppName == nullptr || lpKeyName == nullptr || lpFileName == nullptr) return static_cast<UINT>(nDefault);
  ProfileText t;
  {
    std::lock_guard g(profileLock());
    t = emu::files_impl::ReadProfile(emu::files_impl::ProfilePath(lpFileName));
  }
  const auto value = findValue(t, text(lpAppName), text(lpKeyName));
  if (!value) return static_cast<UINT>(nDefault);
  // Leading digits count; a value without any reads as 0.
  size_t i = 0;
  bool negative = false;
  if (i < value->size() && ((*value)[i] == u'-' || (*value)[i] == u'+')) negative = (*value)[i++] == u'-';
  unsigned base = 10;
  if (i + 1 < value->size() && (*value)[i] == u'0' && ((*value)[i + 1] == u'x' || (*value)[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  UINT result = 0;
  for (; i < value->size(); ++i) {
    const char16_t c = (*value)[i];
    unsigned digit = 0;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else break;
    // For "-12abc" the sign sets negative, 1 and 2 build 12, a ends the loop, and 0u - 12 is
    // returned, which reads as -12 in an INT. "0x1F" gives 1 * 16 + 15 = 31. Too many digits wrap
    // modulo 2^32.
    result = result * base + digit;
  }
  return negative ? static_cast<UINT>(0u - result) : result;
}

BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
  if (lpAppName == nullptr || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string path = emu::files_impl::ProfilePath(lpFileName);
  const std::u16string section = text(lpAppName);
  // Held until return, because the line indexes found below are valid only for this copy of the
  // file.
  std::lock_guard g(profileLock());
  ProfileText t = emu::files_impl::ReadProfile(path);
  // Where the section starts and where its last entry is.
  size_t header = t.lines.size();
  size_t sectionEnd = t.lines.size();
  for (size_t i = 0; i < t.lines.size(); ++i) {
    // A header equal to the line count means not found. For lines [a], x=1, [b], y=2 and section
    // a, header is 0 and the next header sets sectionEnd to 2; a last section runs to the end of
    // the file.
    if (auto s = SectionOf(t.lines[i])) {
      if (header != t.lines.size()) {
        sectionEnd = i;
        break;
      }
      if (EqualsNoCase(*s, section)) header = i;
    }
  }
  if (lpKeyName == nullptr) {
    // Deleting a section that is not there succeeds without rewriting the file.
    if (header == t.lines.size()) return TRUE;
    t.lines.erase(t.lines.begin() + static_cast<ptrdiff_t>(header), t.lines.begin() + static_cast<ptrdiff_t>(sectionEnd));
    return emu::files_impl::WriteProfile(path, t);
  }
  const std::u16string key = text(lpKeyName);
  // A missing file also lands here, as it has no lines, and the write then creates it.
  if (header == t.lines.size()) {
    if (lpString == nullptr) return TRUE;
    t.lines.push_back(u"[" + section + u"]");
    t.lines.push_back(key + u"=" + text(lpString));
    return emu::files_impl::WriteProfile(path, t);
  }
  size_t lastEntry = header;
  for (size_t i = header + 1; i < sectionEnd; ++i) {
    auto e = EntryOf(t.lines[i]);
    if (!e) continue;
    // The first match is replaced in place with the key spelled as in the file, not as the caller
    // spelled it.
    if (EqualsNoCase(e->first, key)) {
      if (lpString == nullptr) t.lines.erase(t.lines.begin() + static_cast<ptrdiff_t>(i));
      else t.lines[i] = e->first + u"=" + text(lpString);
      return emu::files_impl::WriteProfile(path, t);
    }
    lastEntry = i;
  }
  if (lpString == nullptr) return TRUE;
  // Inserted after the last entry, not at sectionEnd, so blank lines and comments that close the
  // section stay below the new key. In a section without entries it goes right under the header.
  t.lines.insert(t.lines.begin() + static_cast<ptrdiff_t>(lastEntry + 1), key + u"=" + text(lpString));
  return emu::files_impl::WriteProfile(path, t);
}

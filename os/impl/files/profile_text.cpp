/*
 * Turns the bytes of an .ini file into lines and back, and recognises section and entry lines.
 * ReadProfile decodes and splits, callers edit the lines, and WriteProfile joins and encodes them
 * by the utf16 flag set at the read. Lines are stored untrimmed and parsed afresh by SectionOf and
 * EntryOf, so comments and blank lines survive a rewrite.
 */
#include "files/profile_text.h"

#include "emu/files.h"
#include "files/drive_path.h"
#include "win_error.h"
#include "win_file.h"
#include "win_kernel.h"
#include "win_registry.h"
#include "win_string.h"

namespace emu::files_impl {
namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string decode(const std::string& bytes, bool& utf16) {
  // The bytes FF FE mark little-endian UTF-16; anything else is read as ANSI. The casts matter
  // because a signed char of FF would compare as -1.
  utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE;
  std::u16string text;
  if (utf16) {
    // Starts after the mark, which does not become part of the text, and ignores an odd last byte.
    // The bytes 41 00 become 0x0041, the letter A.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text;
  }
  if (bytes.empty()) return text;
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  text.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  return text;
}

std::string encode(const std::u16string& text, bool utf16) {
  std::string bytes;
  if (utf16) {
    // Puts back the mark that decode dropped, so the next read detects the same encoding. Empty
    // text still yields the two mark bytes.
    bytes = "\xFF\xFE";
    for (char16_t c : text) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
  }
  if (text.empty()) return bytes;
  const int n =
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

}  // namespace

// The name must not be null. A slash, backslash or colon anywhere makes it a path that is returned
// as it is, so ".\a.ini" is not moved to the Windows directory.
std::u16string ProfilePath(LPCWSTR fileName) {
  std::u16string name(fileName, wcsnlen16(fileName, 32767));
  if (name.find_first_of(u"\\/:") == std::u16string::npos) return std::u16string(kWindowsDirectory) + u"\\" + name;
  return name;
}

ProfileText ReadProfile(const std::u16string& path) {
  ProfileText t;
  const auto bytes = emu::files::ReadBytes(path);
  if (!bytes) return t;
  t.existed = true;
  const std::u16string text = decode(*bytes, t.utf16);
  size_t start = 0;
  while (start < text.size()) {
    // Splits at LF and drops one CR before it, so both line ends are accepted. "a\r\nb" gives a
    // and b; a line end at the very end of the text adds no empty line, while blank lines in
    // between are kept.
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    t.lines.push_back(std::move(line));
    start = end + 1;
  }
  return t;
}

bool WriteProfile(const std::u16string& path, const ProfileText& t) {
  std::u16string text;
  // Each line gets CRLF, so a file read with bare LF ends is converted by its first rewrite.
  for (const auto& line : t.lines) text += line + u"\r\n";
  const std::string bytes = encode(text, t.utf16);
  // CREATE_ALWAYS discards the old content, so the bytes are fully encoded before the file is
  // opened.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return ok != FALSE;
}

// The bounds b and e enclose what is kept; for an all-blank string they meet and the result is
// empty.
std::u16string Trim(std::u16string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return std::u16string(s.substr(b, e - b));
}

std::optional<std::u16string> SectionOf(const std::u16string& line) {
  const std::u16string t = Trim(line);
  if (t.size() < 2 || t.front() != u'[') return std::nullopt;
  const size_t close = t.find(u']');
  if (close == std::u16string::npos) return std::nullopt;
  // Text after the first closing bracket is ignored: in "[ Name ] ; x" close is 7, and the six
  // characters from index 1 trim to "Name". "[]" gives an empty name, not nullopt.
  return Trim(std::u16string_view(t).substr(1, close - 1));
}

std::optional<std::pair<std::u16string, std::u16string>> EntryOf(const std::u16string& line) {
  const std::u16string t = Trim(line);
  if (t.empty() || t.front() == u';' || t.front() == u'[') return std::nullopt;
  const size_t eq = t.find(u'=');
  if (eq == std::u16string::npos) return std::nullopt;
  // Splits at the first equals sign, so "path = a=b" gives path and a=b. Quotes around the value
  // are kept here.
  return std::make_pair(Trim(std::u16string_view(t).substr(0, eq)), Trim(std::u16string_view(t).substr(eq + 1)));
}

}  // namespace emu::files_impl

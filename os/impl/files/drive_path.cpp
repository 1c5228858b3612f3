/*
 * Turns a Windows path into a normalized drive C: path and the matching path under the drive
 * folder, and holds the current directory that relative paths start from. Resolve makes a list of
 * components, checks their characters, then walks them down the disk ignoring case, recording how
 * far the path exists. The current directory is one string behind a lock, and it is handed out as
 * a copy.
 */
#include "files/drive_path.h"

#include <mutex>
#include <vector>

#include "emu/machine.h"
#include "win_error.h"
#include "win_string.h"

namespace emu::files_impl {
namespace {

std::mutex& currentLock() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static std::mutex& m = *new std::mutex;
  return m;
}
std::u16string& current() {
  static std::u16string dir(kSystemDirectory);
  return dir;
}

bool hasInvalidChar(std::u16string_view name) {
  for (char16_t c : name)
    if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' || c == u'*')
      return true;
  return false;
}

// Appends to what parts already holds, so ".." in a relative path can climb out of the base
// directory. At the root ".." does nothing: "a\..\..\b" leaves just "b". Empty components and "."
// vanish.
void split(std::u16string_view rest, std::vector<std::u16string>& parts) {
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(u'\\', start);
    if (end == std::u16string_view::npos) end = rest.size();
    std::u16string_view part = rest.substr(start, end - start);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
}

// The entry of dir whose name equals name ignoring case, empty when none.
std::filesystem::path findEntry(const std::filesystem::path& dir, const std::u16string& name) {
  std::error_code ec;
  // The exact spelling wins when the disk holds names that differ only in case.
  const auto exact = dir / ToUtf8(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (EqualsNoCase(FromUtf8(entry.path().filename().string()), name)) return entry.path();
  return {};
}

}  // namespace

ResolvedPath Resolve(std::u16string_view input) {
  ResolvedPath r;
  std::u16string path(input);
  for (auto& c : path)
    if (c == u'/') c = u'\\';
  if (path.empty()) {
    r.error = ERROR_PATH_NOT_FOUND;
    return r;
  }
  std::u16string base;
  std::u16string_view rest;
  if (path.size() >= 2 && path[1] == u':') {
    if (path[0] != u'C' && path[0] != u'c') {
      r.error = ERROR_PATH_NOT_FOUND;
      return r;
    }
    rest = std::u16string_view(path).substr(2);
    // "C:x" and a bare "C:" are relative to the current directory; "C:\x" is not.
    if (rest.empty() || rest[0] != u'\\') base = CurrentDirectory();
  } else if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') {
    r.error = ERROR_PATH_NOT_FOUND;  // no network and no device namespace on the drive
    return r;
  } else if (path[0] == u'\\') {
    rest = path;
  } else {
    base = CurrentDirectory();
    rest = path;
  }
  std::vector<std::u16string> parts;
  // Skips the "C:" that the current directory starts with.
  if (!base.empty()) split(std::u16string_view(base).substr(2), parts);
  split(rest, parts);
  for (const auto& p : parts)
    if (hasInvalidChar(p)) {
      r.error = ERROR_INVALID_NAME;
      return r;
    }

  r.full = u"C:";
  for (const auto& p : parts) r.full += u"\\" + p;
  if (parts.empty()) r.full += u"\\";

  std::error_code ec;
  std::filesystem::path at = DriveRoot();
  r.isRoot = parts.empty();
  r.parentExists = true;
  // Turns false at the first missing component, or at a file used as a folder; the rest is then
  // appended as given without looking at the disk. For C:\A\B\c.txt with B missing, parentExists
  // becomes false at B. With only c.txt missing it stays true.
  bool onDisk = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool leaf = i + 1 == parts.size();
    std::filesystem::path next;
    if (onDisk) next = findEntry(at, parts[i]);
    if (next.empty()) {
      onDisk = false;
      at /= ToUtf8(parts[i]);
      if (!leaf) r.parentExists = false;
      continue;
    }
    at = next;
    if (!leaf && !std::filesystem::is_directory(at, ec)) {
      onDisk = false;
      r.parentExists = false;
    }
  }
  r.linux = at;
  r.exists = onDisk;
  r.isDirectory = onDisk && std::filesystem::is_directory(at, ec);
  return r;
}

std::u16string EntryKey(const ResolvedPath& p) {
  // Relative to the drive, so that saved state survives a move of the drive folder.
  return ToUpper(FromUtf8(p.linux.lexically_relative(DriveRoot()).string()));
}

std::u16string CurrentDirectory() {
  std::lock_guard g(currentLock());
  return current();
}

// The path must be full and start with "C:", because Resolve cuts off two characters unchecked.
void SetCurrentDirectoryPath(std::u16string full) {
  std::lock_guard g(currentLock());
  current() = std::move(full);
}

// "C:\Windows" has 10 characters: a size of 10 returns 11 and writes nothing, a size of 11 returns
// 10.
DWORD CopyOut(std::u16string_view text, LPWSTR buffer, DWORD size) {
  if (buffer == nullptr || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

}  // namespace emu::files_impl

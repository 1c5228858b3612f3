// Windows paths on the emulated drive C:, mapped onto the drive folder.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "win_error.h"
#include "win_types.h"

namespace emu::files_impl {

struct ResolvedPath {
  DWORD error = 0;             // nonzero when the path cannot name anything on drive C:
  std::u16string full;         // "C:\A\b.txt" with "." and ".." resolved, case as given
  std::filesystem::path linux; // existing components in their case on disk, the rest as given
  bool parentExists = false;   // every folder above the leaf exists and is a folder
  bool exists = false;
  bool isDirectory = false;
  bool isRoot = false;
};

// Resolves against the process's current directory. Never fails on a missing
// entry: callers decide which of ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND applies.
ResolvedPath Resolve(std::u16string_view path);

// The error for a path whose leaf is missing.
inline DWORD MissingError(const ResolvedPath& p) { return p.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND; }

// The key under which per-entry state (attributes, open handles) is kept: the
// entry's path on disk, upper-cased.
std::u16string EntryKey(const ResolvedPath& p);

std::u16string CurrentDirectory();
void SetCurrentDirectoryPath(std::u16string full);

inline constexpr std::u16string_view kWindowsDirectory = u"C:\\Windows";
inline constexpr std::u16string_view kSystemDirectory = u"C:\\Windows\\System32";

// Copies text into a caller's buffer as the directory queries do: the length
// on success, the size needed (with the NUL) when the buffer is short.
DWORD CopyOut(std::u16string_view text, LPWSTR buffer, DWORD size);

}  // namespace emu::files_impl

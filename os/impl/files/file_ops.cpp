/*
 * Implements the Win32 calls that work on paths rather than handles: attributes, moving, copying,
 * deleting, folders and the current directory. Each path is resolved first, then checked for the
 * root, missing parents, read-only entries and open handles, and only then is the disk changed.
 * Attributes and open handles are kept apart from the disk under an entry key, so a successful
 * move, copy or removal also updates that state. It is touched last, so a failed disk operation
 * leaves it as it was.
 */
#include <filesystem>
#include <string>

#include "files/drive_path.h"
#include "files/file_state.h"
#include "win_error.h"
#include "win_file.h"
#include "win_kernel.h"
#include "win_string.h"

using emu::files_impl::ResolvedPath;

namespace {

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Resolves a caller's path; false (with the error set) when it names nothing that can exist.
bool resolve(LPCWSTR path, ResolvedPath& out) {
  // Callers may use the path after success without checking it for null again.
  if (path == nullptr) return fail(ERROR_INVALID_PARAMETER);
  out = emu::files_impl::Resolve(std::u16string_view(path, wcsnlen16(path, 32767)));
  if (out.error) return fail(out.error);
  return true;
}

// On failure the error tells a missing leaf in an existing folder from a missing folder.
bool resolveExisting(LPCWSTR path, ResolvedPath& out) {
  if (!resolve(path, out)) return false;
  if (!out.exists && !out.isRoot) return fail(emu::files_impl::MissingError(out));
  return true;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  ResolvedPath p;
  if (!resolveExisting(lpFileName, p)) return INVALID_FILE_ATTRIBUTES;
  // The root has no attributes of its own; SetFileAttributesW refuses to give it some.
  if (p.isRoot) return FILE_ATTRIBUTE_DIRECTORY;
  return emu::files_impl::Attributes(p);
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  ResolvedPath p;
  if (!resolveExisting(lpFileName, p)) return FALSE;
  if (p.isRoot) return fail(ERROR_ACCESS_DENIED);
  emu::files_impl::SetAttributes(p, dwFileAttributes);
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  ResolvedPath from;
  ResolvedPath to;
  if (!resolveExisting(lpExistingFileName, from) || !resolve(lpNewFileName, to)) return FALSE;
  if (from.isRoot || to.isRoot) return fail(ERROR_ACCESS_DENIED);
  if (!to.parentExists) return fail(ERROR_PATH_NOT_FOUND);
  const auto fromKey = emu::files_impl::EntryKey(from);
  // Also covers files open anywhere below a folder that is being moved.
  if (emu::files_impl::BlocksDelete(fromKey)) return fail(ERROR_SHARING_VIOLATION);
  // A change of case only is a rename of the entry onto itself.
  const bool sameEntry = to.exists && from.linux == to.linux;
  if (to.exists && !sameEntry) {
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return fail(ERROR_ALREADY_EXISTS);
    // Only a file can replace a file; a folder on either side is refused even with
    // MOVEFILE_REPLACE_EXISTING.
    if (to.isDirectory || from.isDirectory || emu::files_impl::IsReadOnly(to)) return fail(ERROR_ACCESS_DENIED);
    if (emu::files_impl::BlocksDelete(emu::files_impl::EntryKey(to))) return fail(ERROR_SHARING_VIOLATION);
  }
  auto target = to.linux;
  // Resolve gives the name as it is on disk, so renaming onto to.linux would change nothing. The
  // new spelling comes from the full path: for "a.txt" to "A.txt", the target ends in "A.txt".
  if (sameEntry) target = to.linux.parent_path() / ToUtf8(to.full.substr(to.full.rfind(u'\\') + 1));
  std::error_code ec;
  std::filesystem::rename(from.linux, target, ec);
  if (ec) return fail(ERROR_ACCESS_DENIED);
  ResolvedPath moved = to;
  moved.linux = target;
  const auto toKey = emu::files_impl::EntryKey(moved);
  // Clears what the replaced entry left behind. For a change of case both keys are equal, because
  // keys are upper-cased, and dropping here would lose the attributes about to be moved.
  if (!sameEntry) emu::files_impl::DropState(toKey);
  emu::files_impl::MoveState(fromKey, toKey);
  return TRUE;
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  return MoveFileExW(lpExistingFileName, lpNewFileName, 0);
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  ResolvedPath from;
  ResolvedPath to;
  if (!resolveExisting(lpExistingFileName, from) || !resolve(lpNewFileName, to)) return FALSE;
  if (from.isRoot || from.isDirectory) return fail(ERROR_ACCESS_DENIED);
  if (!to.parentExists) return fail(ERROR_PATH_NOT_FOUND);
  if (to.exists) {
    if (bFailIfExists) return fail(ERROR_FILE_EXISTS);
    if (to.isDirectory || emu::files_impl::IsReadOnly(to)) return fail(ERROR_ACCESS_DENIED);
    // Copying a file onto itself, also under another spelling of its name, is refused before
    // anything is written.
    if (from.linux == to.linux) return fail(ERROR_SHARING_VIOLATION);
  }
  std::error_code ec;
  // Overwriting is allowed here because bFailIfExists and the read-only check have already been
  // dealt with.
  std::filesystem::copy_file(from.linux, to.linux, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return fail(ERROR_ACCESS_DENIED);
  ResolvedPath copied = to;
  copied.exists = true;
  // The copy takes over the source's attributes and gains the archive bit, replacing any that an
  // overwritten file had.
  emu::files_impl::SetAttributes(copied, emu::files_impl::Attributes(from) | FILE_ATTRIBUTE_ARCHIVE);
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  ResolvedPath p;
  if (!resolveExisting(lpFileName, p)) return FALSE;
  if (p.isRoot || p.isDirectory || emu::files_impl::IsReadOnly(p)) return fail(ERROR_ACCESS_DENIED);
  const auto key = emu::files_impl::EntryKey(p);
  // Handles that all share delete do not stop the removal.
  if (emu::files_impl::BlocksDelete(key)) return fail(ERROR_SHARING_VIOLATION);
  std::error_code ec;
  if (!std::filesystem::remove(p.linux, ec)) return fail(ERROR_ACCESS_DENIED);
  // Otherwise a later file of the same name would inherit these attributes.
  emu::files_impl::DropState(key);
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  ResolvedPath p;
  if (!resolve(lpPathName, p)) return FALSE;
  if (p.exists || p.isRoot) return fail(ERROR_ALREADY_EXISTS);
  if (!p.parentExists) return fail(ERROR_PATH_NOT_FOUND);
  std::error_code ec;
  // No attributes are recorded; a folder without a record reports just the directory flag.
  if (!std::filesystem::create_directory(p.linux, ec)) return fail(ERROR_ACCESS_DENIED);
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
  ResolvedPath p;
  if (!resolveExisting(lpPathName, p)) return FALSE;
  if (p.isRoot) return fail(ERROR_ACCESS_DENIED);
  if (!p.isDirectory) return fail(ERROR_DIRECTORY);
  if (emu::files_impl::IsReadOnly(p)) return fail(ERROR_ACCESS_DENIED);
  std::error_code ec;
  // A folder that cannot be read also ends here, since is_empty returns false on error.
  if (!std::filesystem::is_empty(p.linux, ec)) return fail(ERROR_DIR_NOT_EMPTY);
  // The current directory is in use, as on Windows.
  if (EqualsNoCase(emu::files_impl::Resolve(emu::files_impl::CurrentDirectory()).full, p.full))
    return fail(ERROR_SHARING_VIOLATION);
  if (!std::filesystem::remove(p.linux, ec)) return fail(ERROR_ACCESS_DENIED);
  emu::files_impl::DropState(emu::files_impl::EntryKey(p));
  return TRUE;
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  return emu::files_impl::CopyOut(emu::files_impl::CurrentDirectory(), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
  ResolvedPath p;
  if (!resolveExisting(lpPathName, p)) return FALSE;
  if (!p.isDirectory && !p.isRoot) return fail(ERROR_DIRECTORY);
  // Stores the normalized form, which starts with "C:" as Resolve expects of its base. The
  // spelling stays as the caller gave it, not as on disk.
  emu::files_impl::SetCurrentDirectoryPath(p.full);
  return TRUE;
}

// Works on the path alone: neither the file nor its folders need to exist.
DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
  ResolvedPath p;
  if (!resolve(lpFileName, p)) return 0;
  const std::u16string_view name(lpFileName, wcsnlen16(lpFileName, 32767));
  std::u16string full = p.full;
  // A trailing separator names the folder itself and is kept.
  if (!name.empty() && (name.back() == u'\\' || name.back() == u'/') && full.back() != u'\\') full += u'\\';
  const DWORD n = emu::files_impl::CopyOut(full, lpBuffer, nBufferLength);
  // Equal lengths mean the text was copied. A short buffer gives full.size() + 1, and lpFilePart
  // is then left untouched. For "C:\Windows\" nothing follows the last separator, so the file part
  // is null.
  if (lpFilePart && n == full.size()) {
    const size_t slash = full.rfind(u'\\');
    *lpFilePart = slash + 1 < full.size() ? lpBuffer + slash + 1 : nullptr;
  }
  return n;
}

UINT GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  return emu::files_impl::CopyOut(emu::files_impl::kSystemDirectory, lpBuffer, uSize);
}

UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  return emu::files_impl::CopyOut(emu::files_impl::kWindowsDirectory, lpBuffer, uSize);
}

/*
 * Implements the Win32 calls that open a file and work on its handle. CreateFileW resolves the
 * path, checks it against the disposition and the read-only attribute, registers the open for
 * sharing, and only then opens the Linux file and wraps it in a FileObject in the handle table.
 * The other calls look that object up by handle, check their arguments and pass the work on to it.
 * Failures are reported through the last error.
 */
#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "core/handle_table.h"
#include "devices/device_open.h"
#include "files/drive_path.h"
#include "files/file_object.h"
#include "files/file_state.h"
#include "win_error.h"
#include "win_file.h"
#include "win_kernel.h"
#include "win_registry.h"
#include "win_string.h"

using emu::files_impl::FileObject;

namespace {

constexpr DWORD kDelete = 0x00010000;  // DELETE
constexpr DWORD kAppendData = 0x0004;  // FILE_APPEND_DATA
constexpr DWORD kInvalidFileSize = 0xFFFFFFFFu;

// The shared pointer keeps the object alive for the length of a call, even if the handle table
// lets go of it meanwhile. A handle of another kind gives null, as an unknown one does.
std::shared_ptr<FileObject> fileOf(HANDLE h) {
  auto f = emu::core::HandleTable::Instance().GetAs<FileObject>(h, emu::core::ObjectKind::File);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

HANDLE fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  if (lpFileName == nullptr) return fail(ERROR_PATH_NOT_FOUND);
  const std::u16string_view name(lpFileName, wcsnlen16(lpFileName, 32767));
  // Device names leave here before the disposition is checked. The prefix alone, with no name
  // after it, goes on to Resolve, which rejects it as a path starting with two backslashes.
  if (name.size() > 4 && name.substr(0, 4) == u"\\\\.\\")
    return emu::devices::OpenDevice(name.substr(4), dwDesiredAccess, dwShareMode);
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING)
    return fail(ERROR_INVALID_PARAMETER);

  emu::files_impl::OpenMode mode;
  mode.read = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
  mode.write = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | kAppendData)) != 0;
  mode.del = (dwDesiredAccess & (GENERIC_ALL | kDelete)) != 0;
  mode.share = dwShareMode & (FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  // Truncating changes the contents, so it needs write access even though the file already exists.
  if (dwCreationDisposition == TRUNCATE_EXISTING && !mode.write) return fail(ERROR_INVALID_PARAMETER);

  const auto p = emu::files_impl::Resolve(name);
  if (p.error) return fail(p.error);
  if (p.isRoot || p.isDirectory) return fail(ERROR_ACCESS_DENIED);
  if (!p.parentExists) return fail(ERROR_PATH_NOT_FOUND);
  if (p.exists) {
    if (dwCreationDisposition == CREATE_NEW) return fail(ERROR_FILE_EXISTS);
    // CREATE_ALWAYS and TRUNCATE_EXISTING empty the file, so a read-only file refuses them
    // whatever access was asked for.
    if (emu::files_impl::IsReadOnly(p) &&
        (mode.write || mode.del || dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING))
      return fail(ERROR_ACCESS_DENIED);
  } else if (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING) {
    return fail(ERROR_FILE_NOT_FOUND);
  }

  const std::u16string key = emu::files_impl::EntryKey(p);
  // Must come before the open: O_TRUNC would otherwise empty a file whose other handles do not
  // share writing. From here on, a failure has to take the registration back.
  if (!emu::files_impl::TryRegisterOpen(key, mode)) return fail(ERROR_SHARING_VIOLATION);
  // The descriptor is opened for both directions whatever the caller asked for; FileObject
  // enforces the requested access through its mode.
  int flags = O_RDWR | O_CLOEXEC;
  if (!p.exists) flags |= O_CREAT;
  if (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING) flags |= O_TRUNC;
  const int fd = ::open(p.linux.c_str(), flags, 0644);
  if (fd < 0) {
    emu::files_impl::UnregisterOpen(key, mode);
    return fail(ERROR_ACCESS_DENIED);
  }
  // The requested attributes apply only to a file made by this call. An existing file keeps its
  // own, even when CREATE_ALWAYS empties it.
  if (!p.exists) {
    auto created = p;
    created.exists = true;
    emu::files_impl::SetAttributes(created, (dwFlagsAndAttributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_ARCHIVE);
  }
  // The FileObject now owns the descriptor and the registration, and its destructor releases both.
  HANDLE h = emu::core::HandleTable::Instance().Add(std::make_shared<FileObject>(fd, key, mode), dwDesiredAccess);
  const bool reportsExisting =
      p.exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
  // The last error is set on success too: ERROR_ALREADY_EXISTS is how a caller of CREATE_ALWAYS or
  // OPEN_ALWAYS learns that the file was there before.
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead, LPOVERLAPPED) {
  // Cleared first, so that a failed call reports zero bytes.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  auto f = fileOf(hFile);
  if (!f) return FALSE;
  if (lpBuffer == nullptr && nNumberOfBytesToRead > 0) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  return f->Read(lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead);
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  auto f = fileOf(hFile);
  if (!f) return FALSE;
  if (lpBuffer == nullptr && nNumberOfBytesToWrite > 0) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  return f->Write(lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten);
}

// With a high part, the two halves form one signed 64-bit distance: high 1 and low 0 move by
// 4294967296. The low half is cast to DWORD first, since sign extension would overwrite the high
// bits.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  auto f = fileOf(hFile);
  if (!f) return INVALID_SET_FILE_POINTER;
  // Without the high part the distance is a signed 32-bit value.
  const LONGLONG distance =
      lpDistanceToMoveHigh ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                                   static_cast<DWORD>(lDistanceToMove))
                           : lDistanceToMove;
  const LONGLONG at = f->Seek(distance, dwMoveMethod);
  if (at < 0) return INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh) {
    *lpDistanceToMoveHigh = static_cast<LONG>(at >> 32);
  } else if (at > 0xFFFFFFFELL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // With a high part, a low half of 0xFFFFFFFF can be a valid position that looks like
  // INVALID_SET_FILE_POINTER. The cleared last error tells the two apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(at);
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  auto f = fileOf(hFile);
  if (!f) return kInvalidFileSize;
  const LONGLONG size = f->Size();
  // Size returns -1 without setting a last error, so it is set here.
  if (size < 0) {
    SetLastError(ERROR_GEN_FAILURE);
    return kInvalidFileSize;
  }
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(static_cast<ULONGLONG>(size) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE hFile) {
  auto f = fileOf(hFile);
  return f ? f->Flush() : FALSE;
}

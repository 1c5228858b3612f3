/*
 * Carries out reads, writes and seeks on one open file, keeping the file position itself instead
 * of using the descriptor's. Reads and writes pass explicit offsets to the system and advance the
 * position once the whole request is done. The lock makes each of these steps whole when threads
 * share the object. The requested access is checked here, since the descriptor itself may allow
 * more.
 */
#include "files/file_object.h"

#include <sys/stat.h>
#include <unistd.h>

#include "win_error.h"
#include "win_file.h"
#include "win_kernel.h"

namespace emu::files_impl {

FileObject::FileObject(int fd, std::u16string key, OpenMode mode)
    : KernelObject(core::ObjectKind::File), fd_(fd), key_(std::move(key)), mode_(mode) {}

FileObject::~FileObject() {
  ::close(fd_);
  // The key and mode must be those given to TryRegisterOpen, because the entry is found by
  // comparing them.
  UnregisterOpen(key_, mode_);
}

BOOL FileObject::Read(void* buffer, DWORD size, DWORD* done) {
  if (!mode_.read) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::lock_guard g(lock_);
  DWORD total = 0;
  while (total < size) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + total, size - total, position_ + total);
    if (n < 0) {
      SetLastError(ERROR_READ_FAULT);
      return FALSE;
    }
    // End of file is a success with fewer bytes, or none.
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  // A failed read returns earlier and leaves the position where it was.
  position_ += total;
  if (done) *done = total;
  return TRUE;
}

BOOL FileObject::Write(const void* buffer, DWORD size, DWORD* done) {
  if (!mode_.write) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::lock_guard g(lock_);
  DWORD total = 0;
  while (total < size) {
    const ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + total, size - total, position_ + total);
    // Zero counts as failure too, since the loop would otherwise never end.
    if (n <= 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return FALSE;
    }
    total += static_cast<DWORD>(n);
  }
  position_ += total;
  if (done) *done = total;
  return TRUE;
}

LONGLONG FileObject::Seek(LONGLONG distance, DWORD method) {
  std::lock_guard g(lock_);
  LONGLONG origin = 0;
  if (method == FILE_CURRENT) {
    origin = position_;
  } else if (method == FILE_END) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
      SetLastError(ERROR_GEN_FAILURE);
      return -1;
    }
    origin = st.st_size;
  } else if (method != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (origin + distance < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return -1;
  }
  // A position beyond the end is accepted; a read there returns zero bytes.
  position_ = origin + distance;
  return position_;
}

LONGLONG FileObject::Size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

BOOL FileObject::Flush() {
  if (!mode_.write) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;  // writes go straight to the descriptor
}

}  // namespace emu::files_impl

// An open file on the drive: a kernel object over a Linux file descriptor.
#pragma once
#include <mutex>
#include <string>

#include "core/handle_table.h"
#include "files/file_state.h"

namespace emu::files_impl {

class FileObject : public core::KernelObject {
 public:
  FileObject(int fd, std::u16string key, OpenMode mode);
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  bool CanRead() const { return mode_.read; }
  bool CanWrite() const { return mode_.write; }
  // Results as the Win32 calls answer them; the last error is set on failure.
  BOOL Read(void* buffer, DWORD size, DWORD* done);
  BOOL Write(const void* buffer, DWORD size, DWORD* done);
  // Returns the new position, or -1 with the last error set.
  LONGLONG Seek(LONGLONG distance, DWORD method);
  LONGLONG Size();
  BOOL Flush();

 private:
  std::mutex lock_;
  int fd_;
  std::u16string key_;
  OpenMode mode_;
  LONGLONG position_ = 0;
};

}  // namespace emu::files_impl

// A file mapping backed by the paging file: zeroed bytes that every view of
// the mapping shares. Each view is its own address range over the same memory,
// so that views are told apart by their base address as on Windows.
#pragma once
#include <memory>

#include "core/handle_table.h"

namespace emu::kernel {

class MappingObject : public core::KernelObject {
 public:
  // Null when the memory cannot be had.
  static std::shared_ptr<MappingObject> Create(ULONGLONG size, DWORD protect);
  ~MappingObject() override;

  ULONGLONG size() const { return size_; }
  bool writable() const { return writable_; }
  // A new view of the whole mapping; null when the address space is refused.
  BYTE* MapView(bool writable) const;
  // The creator's own view, which the test face reads and writes.
  BYTE* bytes() const { return bytes_; }

 private:
  MappingObject(int fd, ULONGLONG size, bool writable, BYTE* bytes)
      : KernelObject(core::ObjectKind::FileMapping), fd_(fd), size_(size), writable_(writable), bytes_(bytes) {}

  int fd_;
  ULONGLONG size_;
  bool writable_;
  BYTE* bytes_;
};

}  // namespace emu::kernel

// The memory behind a file mapping backed by the paging file: zeroed pages
// that every view shares. Views hold the memory, not the mapping object, so
// that a mapping's name goes with its last handle while its views stay usable.
#pragma once
#include <memory>

#include "win_types.h"

namespace emu::kernel {

class MappingMemory {
 public:
  // Null when the memory cannot be had. The pages cover size bytes and the
  // rest of the last page, which views share as well.
  static std::shared_ptr<MappingMemory> Create(ULONGLONG size);
  ~MappingMemory();
  MappingMemory(const MappingMemory&) = delete;
  MappingMemory& operator=(const MappingMemory&) = delete;

  ULONGLONG size() const { return size_; }
  // A new address range over length bytes from a page-aligned offset; null
  // when the address space is refused. Undone with UnmapView.
  BYTE* MapView(bool writable, ULONGLONG offset, ULONGLONG length) const;
  static void UnmapView(BYTE* start, ULONGLONG length);
  // A view of its own over all of it, which the test face reads and writes.
  BYTE* bytes() const { return bytes_; }

 private:
  MappingMemory(int fd, ULONGLONG size, BYTE* bytes) : fd_(fd), size_(size), bytes_(bytes) {}

  int fd_;
  ULONGLONG size_;
  BYTE* bytes_;
};

}  // namespace emu::kernel

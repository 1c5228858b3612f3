// The process's mapped views by address. A view keeps its mapping's memory
// alive, not the mapping object (nor so its name).
#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "kernel/mapping_memory.h"

namespace emu::kernel {

class ViewTable {
 public:
  static ViewTable& Instance();
  // A fresh view of length bytes from a page-aligned offset; null when the
  // address space is refused.
  void* Map(std::shared_ptr<const MappingMemory> memory, bool writable, ULONGLONG offset, ULONGLONG length);
  // False when no view starts at the address.
  bool Unmap(const void* address);
  void Clear();

 private:
  struct View {
    std::shared_ptr<const MappingMemory> memory;
    BYTE* start;
    ULONGLONG length;
  };
  static void Release(const View& v);

  std::mutex lock_;
  std::map<const void*, View> views_;
};

}  // namespace emu::kernel

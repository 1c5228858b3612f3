// The process's mapped views by address. A view keeps its mapping alive.
#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "kernel/mapping_object.h"

namespace emu::kernel {

class ViewTable {
 public:
  static ViewTable& Instance();
  // The address the caller sees: offset bytes into a fresh view.
  void* Map(std::shared_ptr<MappingObject> mapping, bool writable, ULONGLONG offset);
  // False when no view starts at the address.
  bool Unmap(const void* address);
  void Clear();

 private:
  struct View {
    std::shared_ptr<MappingObject> mapping;
    BYTE* start;
  };
  static void Release(const View& v);

  std::mutex lock_;
  std::map<const void*, View> views_;
};

}  // namespace emu::kernel

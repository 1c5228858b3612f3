#include "kernel/view_table.h"

#include <sys/mman.h>

namespace emu::kernel {

ViewTable& ViewTable::Instance() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static ViewTable& t = *new ViewTable;
  return t;
}

void ViewTable::Release(const View& v) { ::munmap(v.start, v.mapping->size()); }

void* ViewTable::Map(std::shared_ptr<MappingObject> mapping, bool writable, ULONGLONG offset) {
  BYTE* start = mapping->MapView(writable);
  if (!start) return nullptr;
  void* address = start + offset;
  std::lock_guard g(lock_);
  views_[address] = View{std::move(mapping), start};
  return address;
}

bool ViewTable::Unmap(const void* address) {
  View v;
  {
    std::lock_guard g(lock_);
    auto it = views_.find(address);
    if (it == views_.end()) return false;
    v = std::move(it->second);
    views_.erase(it);
  }
  Release(v);
  return true;
}

void ViewTable::Clear() {
  std::map<const void*, View> old;
  {
    std::lock_guard g(lock_);
    old.swap(views_);
  }
  for (auto& [address, v] : old) Release(v);
}

}  // namespace emu::kernel

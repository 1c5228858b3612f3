/*
 * Records each mapped view under its start address so that it can be found and unmapped later. The
 * lock guards only the map; mapping and unmapping memory happen outside it.
 */
#include "kernel/view_table.h"

namespace emu::kernel {

ViewTable& ViewTable::Instance() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static ViewTable& t = *new ViewTable;
  return t;
}

void ViewTable::Release(const View& v) { MappingMemory::UnmapView(v.start, v.length); }

void* ViewTable::Map(std::shared_ptr<const MappingMemory> memory, bool writable, ULONGLONG offset,
                     ULONGLONG length) {
  BYTE* start = memory->MapView(writable, offset, length);
  if (!start) return nullptr;
  std::lock_guard g(lock_);
  // The memory is moved into the entry only after MapView has used it; from here the entry keeps
  // it alive.
  views_[start] = View{std::move(memory), start, length};
  return start;
}

bool ViewTable::Unmap(const void* address) {
  View v;
  {
    std::lock_guard g(lock_);
    auto it = views_.find(address);
    if (it == views_.end()) return false;
    v = std::move(it->second);
    // The entry goes before the memory is unmapped. In the other order a concurrent Map could be
    // given the same address and have its new entry erased here.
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

#include "handle_table.h"

namespace emu::core {

HandleTable& HandleTable::Instance() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static HandleTable& t = *new HandleTable;
  return t;
}

HANDLE HandleTable::Add(std::shared_ptr<KernelObject> object, ACCESS_MASK access) {
  std::lock_guard g(lock_);
  // Handle values are multiples of 4, as on Windows; they are never reused within a run
  // so that a stale handle is detected rather than aliasing a new object.
  UINT_PTR value = (next_++) * 4;
  entries_[value] = HandleEntry{std::move(object), access};
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::Get(HANDLE h, ACCESS_MASK* access) const {
  std::lock_guard g(lock_);
  auto it = entries_.find(reinterpret_cast<UINT_PTR>(h));
  if (it == entries_.end()) return nullptr;
  if (access) *access = it->second.access;
  return it->second.object;
}

bool HandleTable::Close(HANDLE h) {
  std::shared_ptr<KernelObject> object;
  {
    std::lock_guard g(lock_);
    auto it = entries_.find(reinterpret_cast<UINT_PTR>(h));
    if (it == entries_.end()) return false;
    object = std::move(it->second.object);
    entries_.erase(it);
  }
  // Outside the table's lock: closing may wake waiters or end a mapping.
  object->OnHandleClosed();
  return true;
}

size_t HandleTable::OpenCount() const {
  std::lock_guard g(lock_);
  return entries_.size();
}

size_t HandleTable::OpenCount(ObjectKind kind) const {
  std::lock_guard g(lock_);
  size_t n = 0;
  for (auto& [k, e] : entries_)
    if (e.object->kind() == kind) ++n;
  return n;
}

void HandleTable::Clear() {
  std::unordered_map<UINT_PTR, HandleEntry> old;
  {
    std::lock_guard g(lock_);
    old.swap(entries_);
  }
}

}  // namespace emu::core

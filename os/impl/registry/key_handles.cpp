#include "registry/key_handles.h"

#include <mutex>

#include "win_registry.h"

namespace emu::registry_impl {
namespace {

// Apart from the kernel handles' values, so that a registry handle passed
// where a kernel handle belongs is refused instead of aliasing an object.
constexpr UINT_PTR kFirstHandle = 0x40000000u;

}  // namespace

ACCESS_MASK MapKeyAccess(REGSAM desired) {
  ACCESS_MASK access =
      desired & ~static_cast<ACCESS_MASK>(KEY_WOW64_32KEY | KEY_WOW64_64KEY | GENERIC_READ | GENERIC_WRITE |
                                          GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED);
  if (desired & GENERIC_READ) access |= KEY_READ;
  if (desired & GENERIC_WRITE) access |= KEY_WRITE;
  if (desired & GENERIC_EXECUTE) access |= KEY_EXECUTE;
  // No key carries a security descriptor yet, so the most allowed is everything.
  if (desired & (GENERIC_ALL | MAXIMUM_ALLOWED)) access |= KEY_ALL_ACCESS;
  return access;
}

bool IsPredefinedKey(HKEY handle) {
  auto v = reinterpret_cast<UINT_PTR>(handle);
  return v >= 0x80000000u && v <= 0x80000003u;
}

KeyHandles& KeyHandles::Instance() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static KeyHandles& handles = *new KeyHandles;
  return handles;
}

HKEY KeyHandles::Add(std::shared_ptr<Key> key, ACCESS_MASK access, bool view32) {
  std::unique_lock g(lock_);
  // Never reused within a run, so that a stale handle is detected.
  UINT_PTR value = kFirstHandle + 4 * next_++;
  entries_[value] = OpenKey{std::move(key), access, view32, false};
  return reinterpret_cast<HKEY>(value);
}

std::optional<OpenKey> KeyHandles::Resolve(HKEY handle) const {
  if (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CURRENT_USER) {
    // The roots are made once and never replaced, so no lock is needed to reach them.
    return OpenKey{KeyTree::Instance().Root(handle == HKEY_LOCAL_MACHINE ? Hive::LocalMachine : Hive::CurrentUser),
                   KEY_ALL_ACCESS, false, true};
  }
  if (IsPredefinedKey(handle)) return OpenKey{nullptr, KEY_ALL_ACCESS, false, true};
  std::shared_lock g(lock_);
  auto it = entries_.find(reinterpret_cast<UINT_PTR>(handle));
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool KeyHandles::Close(HKEY handle) {
  if (IsPredefinedKey(handle)) return true;
  std::unique_lock g(lock_);
  auto it = entries_.find(reinterpret_cast<UINT_PTR>(handle));
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

size_t KeyHandles::OpenCount() const {
  std::shared_lock g(lock_);
  return entries_.size();
}

void KeyHandles::Clear() {
  std::unique_lock g(lock_);
  entries_.clear();
}

}  // namespace emu::registry_impl

// The open registry handles of the process. Key handles are their own table,
// apart from the kernel handles, as RegCloseKey is their only way out.
#pragma once
#include <memory>
#include <optional>
#include <shared_mutex>
#include <unordered_map>

#include "registry/key_tree.h"
#include "win_types.h"

namespace emu::registry_impl {

struct OpenKey {
  // Null for the predefined roots without a hive here (HKEY_USERS, HKEY_CLASSES_ROOT).
  std::shared_ptr<Key> key;
  ACCESS_MASK access = 0;
  // The view the handle was opened in; keys opened relative to it inherit it.
  bool view32 = false;
  bool predefined = false;
};

class KeyHandles {
 public:
  static KeyHandles& Instance();

  HKEY Add(std::shared_ptr<Key> key, ACCESS_MASK access, bool view32);
  // Nullopt for a handle that is not open.
  std::optional<OpenKey> Resolve(HKEY handle) const;
  // False for a handle that is not open; predefined roots close as success.
  bool Close(HKEY handle);
  size_t OpenCount() const;
  void Clear();

 private:
  mutable std::shared_mutex lock_;
  std::unordered_map<UINT_PTR, OpenKey> entries_;
  UINT_PTR next_ = 0;
};

// The rights a handle gets from what was asked: generic rights mapped, the
// view flags removed.
ACCESS_MASK MapKeyAccess(REGSAM desired);
bool IsPredefinedKey(HKEY handle);

}  // namespace emu::registry_impl

// The two hives as trees of keys, behind one reader-writer lock: reads of
// the registry run in parallel, changes run one at a time.
#pragma once
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "registry/key_path.h"
#include "win_types.h"

namespace emu::registry_impl {

struct Value {
  std::u16string name;  // empty for the unnamed default value
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string name;
  Hive hive = Hive::LocalMachine;
  // Null for a hive root and for keys that are no longer in the tree.
  Key* parent = nullptr;
  // Sorted by name as the registry compares names (see NameLess), the order
  // RegEnumKeyExW lists them in.
  std::vector<std::shared_ptr<Key>> subKeys;
  std::vector<Value> values;  // in the order they were first written
  FILETIME lastWrite{};
  bool deleted = false;
  // Where a deleted key was, for the call log.
  std::u16string formerPath;
  // What RegCreateKeyExW was given when it made the key; the security
  // descriptor itself is the security area's concern.
  bool createdWithAttributes = false;
  BOOL inheritHandle = FALSE;

  Value* FindValue(std::u16string_view valueName);
  std::shared_ptr<Key> FindSubKey(std::u16string_view subKeyName) const;
};

class KeyTree {
 public:
  static KeyTree& Instance();

  std::shared_mutex& Lock() { return lock_; }

  // The functions below expect the caller to hold Lock(): shared for the
  // const ones, exclusive for the others.
  std::shared_ptr<Key> Root(Hive hive) const;
  std::shared_ptr<Key> Find(const KeyPath& path) const;
  // Makes every missing key along the path, each keeping what it was made
  // with; *created tells whether the last one is new.
  std::shared_ptr<Key> Create(const KeyPath& path, const SECURITY_ATTRIBUTES* attributes, bool* created);
  static KeyPath PathOf(const Key& key);
  static std::u16string PathText(const Key& key);
  // Takes the key and everything below it out of the tree; a hive root is emptied instead.
  void DeleteTree(Key& key);
  void SetValue(Key& key, std::u16string_view name, DWORD type, std::vector<BYTE> data);
  bool DeleteValue(Key& key, std::u16string_view name);
  // Empties both hives.
  void Clear();

 private:
  KeyTree();
  static void Touch(Key& key);

  mutable std::shared_mutex lock_;
  std::shared_ptr<Key> roots_[2];
};

}  // namespace emu::registry_impl

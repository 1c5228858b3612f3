#include "registry/key_tree.h"

#include <algorithm>

#include "registry/name_compare.h"
#include "win_kernel.h"

namespace emu::registry_impl {
namespace {

size_t HiveIndex(Hive hive) { return hive == Hive::LocalMachine ? 0 : 1; }

std::shared_ptr<Key> NewRoot(Hive hive) {
  auto root = std::make_shared<Key>();
  root->name = std::u16string(HiveName(hive));
  root->hive = hive;
  GetSystemTimeAsFileTime(&root->lastWrite);
  return root;
}

void MarkDeleted(Key& key, std::u16string path) {
  for (auto& sub : key.subKeys) MarkDeleted(*sub, path + u'\\' + sub->name);
  key.subKeys.clear();
  key.values.clear();
  key.parent = nullptr;
  key.deleted = true;
  key.formerPath = std::move(path);
}

}  // namespace

Value* Key::FindValue(std::u16string_view valueName) {
  for (auto& v : values)
    if (NamesEqual(v.name, valueName)) return &v;
  return nullptr;
}

std::shared_ptr<Key> Key::FindSubKey(std::u16string_view subKeyName) const {
  for (auto& k : subKeys)
    if (NamesEqual(k->name, subKeyName)) return k;
  return nullptr;
}

KeyTree& KeyTree::Instance() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static KeyTree& tree = *new KeyTree;
  return tree;
}

KeyTree::KeyTree() : roots_{NewRoot(Hive::LocalMachine), NewRoot(Hive::CurrentUser)} {}

std::shared_ptr<Key> KeyTree::Root(Hive hive) const { return roots_[HiveIndex(hive)]; }

std::shared_ptr<Key> KeyTree::Find(const KeyPath& path) const {
  auto key = Root(path.hive);
  for (const auto& name : path.names) {
    key = key->FindSubKey(name);
    if (!key) return nullptr;
  }
  return key;
}

std::shared_ptr<Key> KeyTree::Create(const KeyPath& path, const SECURITY_ATTRIBUTES* attributes, bool* created) {
  auto key = Root(path.hive);
  *created = false;
  for (const auto& name : path.names) {
    auto sub = key->FindSubKey(name);
    if (!sub) {
      sub = std::make_shared<Key>();
      sub->name = name;
      sub->hive = path.hive;
      sub->parent = key.get();
      sub->createdWithAttributes = attributes != nullptr;
      sub->inheritHandle = attributes ? attributes->bInheritHandle : FALSE;
      Touch(*sub);
      auto sortsBefore = [](const std::shared_ptr<Key>& k, const std::u16string& n) { return NameLess(k->name, n); };
      auto at = std::lower_bound(key->subKeys.begin(), key->subKeys.end(), name, sortsBefore);
      key->subKeys.insert(at, sub);
      Touch(*key);
      *created = true;
    } else {
      *created = false;
    }
    key = std::move(sub);
  }
  return key;
}

KeyPath KeyTree::PathOf(const Key& key) {
  KeyPath path{key.hive, {}};
  for (const Key* k = &key; k->parent; k = k->parent) path.names.push_back(k->name);
  std::reverse(path.names.begin(), path.names.end());
  return path;
}

std::u16string KeyTree::PathText(const Key& key) { return key.deleted ? key.formerPath : FormatPath(PathOf(key)); }

void KeyTree::DeleteTree(Key& key) {
  if (!key.parent) {
    for (auto& sub : key.subKeys) MarkDeleted(*sub, PathText(*sub));
    key.subKeys.clear();
    key.values.clear();
    Touch(key);
    return;
  }
  Key& parent = *key.parent;
  auto it = std::find_if(parent.subKeys.begin(), parent.subKeys.end(),
                         [&](const std::shared_ptr<Key>& k) { return k.get() == &key; });
  std::u16string path = FormatPath(PathOf(key));
  // Keep the key alive while it is marked, even if the tree held its last reference.
  std::shared_ptr<Key> keep = *it;
  parent.subKeys.erase(it);
  Touch(parent);
  MarkDeleted(key, std::move(path));
}

void KeyTree::SetValue(Key& key, std::u16string_view name, DWORD type, std::vector<BYTE> data) {
  if (Value* v = key.FindValue(name)) {
    v->type = type;
    v->data = std::move(data);
  } else {
    key.values.push_back(Value{std::u16string(name), type, std::move(data)});
  }
  Touch(key);
}

bool KeyTree::DeleteValue(Key& key, std::u16string_view name) {
  auto it =
      std::find_if(key.values.begin(), key.values.end(), [&](const Value& v) { return NamesEqual(v.name, name); });
  if (it == key.values.end()) return false;
  key.values.erase(it);
  Touch(key);
  return true;
}

void KeyTree::Clear() {
  for (auto& root : roots_) DeleteTree(*root);
}

void KeyTree::Touch(Key& key) { GetSystemTimeAsFileTime(&key.lastWrite); }

}  // namespace emu::registry_impl

// .reg text in the registry editor's format: reading it into a list of
// changes, and writing keys out.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "emu/registry.h"
#include "registry/key_tree.h"

namespace emu::registry_impl {

struct RegChange {
  enum class Kind { DeleteTree, CreateKey, SetValue, DeleteValue };
  Kind kind = Kind::CreateKey;
  KeyPath key;
  std::u16string valueName;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Fills changes in file order, or answers the first error.
emu::registry::ImportResult ParseRegText(std::u16string_view text, std::vector<RegChange>& changes);
// Applies parsed changes; the caller holds the tree lock exclusively.
void ApplyRegChanges(KeyTree& tree, const std::vector<RegChange>& changes);

// The header, then each key (hive roots only when they hold values) with its
// values; CRLF line ends. The caller holds the tree lock shared.
std::u16string WriteRegText(const std::vector<const Key*>& subtrees);

}  // namespace emu::registry_impl

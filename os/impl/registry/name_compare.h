// Registry names compare without regard to case but keep the case they were
// created with.
#pragma once
#include <string>
#include <string_view>

namespace emu::registry_impl {

char16_t FoldCase(char16_t c);
bool NamesEqual(std::u16string_view a, std::u16string_view b);
// Whether a sorts before b when both are upper-cased and compared unit by unit,
// the order in which the registry keeps subkeys.
bool NameLess(std::u16string_view a, std::u16string_view b);

}  // namespace emu::registry_impl

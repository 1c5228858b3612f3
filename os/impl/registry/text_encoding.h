// The encodings a .reg file comes in.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace emu::registry_impl {

// UTF-16LE after a byte-order mark, otherwise UTF-8 (with or without its
// mark). Nullopt for bytes that are neither.
std::optional<std::u16string> DecodeRegFile(std::string_view bytes);
// UTF-16LE with a byte-order mark.
std::string EncodeUtf16LeWithBom(std::u16string_view text);

}  // namespace emu::registry_impl

// UTF-8 <-> UTF-16 with the replacement rules Windows applies.
#pragma once
#include <string>
#include <string_view>

namespace emu::strings {

// Ill-formed input becomes U+FFFD, one for each maximal ill-formed subpart;
// with strict set it answers false at the first one instead.
bool DecodeUtf8(std::string_view in, bool strict, std::u16string& out);
// A lone surrogate becomes U+FFFD; with strict set it answers false instead.
bool EncodeUtf8(std::u16string_view in, bool strict, std::string& out);

}  // namespace emu::strings

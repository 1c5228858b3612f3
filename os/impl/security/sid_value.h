// A SID held by value, read from and written to the caller's bytes with
// memcpy: SIDs sit inside ACEs and token buffers at any alignment.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win_types.h"

namespace emu::security {

struct SidValue {
  std::array<BYTE, 6> authority{};
  std::vector<DWORD> subAuthorities;

  bool operator==(const SidValue&) const = default;
  DWORD Length() const { return 8 + 4 * static_cast<DWORD>(subAuthorities.size()); }
};

SidValue MakeSid(ULONGLONG authority, std::initializer_list<DWORD> subAuthorities);
// Empty when the bytes are no valid SID (null, wrong revision, too many parts).
std::optional<SidValue> ReadSid(const void* sid);
// The bytes of a SID within a bounded region: empty when it does not fit.
std::optional<SidValue> ReadSid(const BYTE* sid, size_t available);
// dest has room for sid.Length() bytes.
void WriteSid(const SidValue& sid, void* dest);
// "S-1-5-32-544"; authorities of 2^32 and more in the 0x form.
std::string SidText(const SidValue& sid);
// Accepts the "S-1-..." form only; empty for anything else.
std::optional<SidValue> ParseSidText(std::u16string_view text);

}  // namespace emu::security

/*
 * Converts SIDs between packed bytes, a SidValue and text, with SidValue as the middle form.
 * ReadSid and ParseSidText check their input and return an empty optional for anything malformed,
 * while WriteSid and SidText take a SidValue as it is. The packed form is a revision byte, a count
 * byte, six authority bytes with the highest first, and then the sub-authorities as DWORDs in
 * machine order.
 */
#include "security/sid_value.h"

#include <cstring>

#include "win_security.h"

namespace emu::security {

SidValue MakeSid(ULONGLONG authority, std::initializer_list<DWORD> subAuthorities) {
  SidValue sid;
  // Fills from the last byte backwards, so 5 becomes 00 00 00 00 00 05. Bits above the 48th are
  // dropped.
  for (int i = 5; i >= 0; --i, authority >>= 8) sid.authority[static_cast<size_t>(i)] = static_cast<BYTE>(authority);
  sid.subAuthorities = subAuthorities;
  return sid;
}

std::optional<SidValue> ReadSid(const BYTE* sid, size_t available) {
  // The count byte can be read only once the fixed 8 bytes are known to be there; the next test
  // then covers the rest. A count of 2 needs 16 bytes, so with 12 available the result is empty.
  if (!sid || available < 8) return std::nullopt;
  BYTE revision = sid[0];
  BYTE count = sid[1];
  if (revision != SID_REVISION || count > SID_MAX_SUB_AUTHORITIES || available < 8 + 4u * count) return std::nullopt;
  SidValue value;
  std::memcpy(value.authority.data(), sid + 2, 6);
  value.subAuthorities.resize(count);
  // Skipped for a count of zero, as an empty vector may have a null data pointer.
  if (count) std::memcpy(value.subAuthorities.data(), sid + 8, 4u * count);
  return value;
}

std::optional<SidValue> ReadSid(const void* sid) {
  // The header says how long the SID is; never read past what it declares.
  const auto* bytes = static_cast<const BYTE*>(sid);
  if (!bytes) return std::nullopt;
  // The bound is computed from the SID's own count, so the length test in the other overload
  // passes by construction and only revision and count can fail.
  return ReadSid(bytes, 8 + 4u * bytes[1]);
}

// The count is stored in one byte and not checked here; SIDs from ReadSid and ParseSidText stay
// within SID_MAX_SUB_AUTHORITIES.
void WriteSid(const SidValue& sid, void* dest) {
  auto* bytes = static_cast<BYTE*>(dest);
  bytes[0] = SID_REVISION;
  bytes[1] = static_cast<BYTE>(sid.subAuthorities.size());
  std::memcpy(bytes + 2, sid.authority.data(), 6);
  if (!sid.subAuthorities.empty()) std::memcpy(bytes + 8, sid.subAuthorities.data(), 4 * sid.subAuthorities.size());
}

std::string SidText(const SidValue& sid) {
  ULONGLONG authority = 0;
  for (BYTE b : sid.authority) authority = (authority << 8) | b;
  std::string text = "S-1-";
  // From 2^32 on all twelve hex digits are written, leading zeros included: 2^32 itself gives
  // "S-1-0x000100000000". Smaller authorities are decimal, as in "S-1-5".
  if (authority >> 32) {
    static const char digits[] = "0123456789ABCDEF";
    text += "0x";
    for (BYTE b : sid.authority) {
      text += digits[b >> 4];
      text += digits[b & 15];
    }
  } else {
    text += std::to_string(authority);
  }
  for (DWORD sub : sid.subAuthorities) text += "-" + std::to_string(sub);
  return text;
}

namespace {

// Parses a decimal or 0x-hex number up to limit; advances pos.
std::optional<ULONGLONG> parseNumber(std::u16string_view text, size_t& pos, ULONGLONG limit) {
  int base = 10;
  // The prefix counts for each number separately, so "S-1-5-0x20" and "S-1-5-32" mean the same.
  if (pos + 1 < text.size() && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
    base = 16;
    pos += 2;
  }
  size_t start = pos;
  ULONGLONG value = 0;
  for (; pos < text.size(); ++pos) {
    char16_t c = text[pos];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else break;
    // Cannot overflow: the value was at most limit before this step, and the largest limit passed
    // in is 2^48 - 1, so sixteen times that plus 15 still fits in 64 bits.
    value = value * static_cast<ULONGLONG>(base) + static_cast<ULONGLONG>(digit);
    if (value > limit) return std::nullopt;
  }
  // At least one digit is required, which turns down an empty number and a bare "0x".
  if (pos == start) return std::nullopt;
  return value;
}

}  // namespace

// Reads the revision, the authority and then one sub-authority per hyphen: "S-1-5-32-544" gives
// authority 5 with 32 and 544. The text must be used up completely.
std::optional<SidValue> ParseSidText(std::u16string_view text) {
  if (text.size() < 2 || (text[0] != u'S' && text[0] != u's') || text[1] != u'-') return std::nullopt;
  size_t pos = 2;
  auto revision = parseNumber(text, pos, 0xFF);
  if (!revision || *revision != SID_REVISION || pos >= text.size() || text[pos] != u'-') return std::nullopt;
  ++pos;
  auto authority = parseNumber(text, pos, 0xFFFFFFFFFFFFull);
  if (!authority) return std::nullopt;
  SidValue sid = MakeSid(*authority, {});
  while (pos < text.size()) {
    // "S-1-5" never enters this loop and is valid without sub-authorities. A trailing hyphen fails
    // in parseNumber, which finds no digit after it.
    if (text[pos] != u'-' || sid.subAuthorities.size() == SID_MAX_SUB_AUTHORITIES) return std::nullopt;
    ++pos;
    auto sub = parseNumber(text, pos, 0xFFFFFFFFull);
    if (!sub) return std::nullopt;
    sid.subAuthorities.push_back(static_cast<DWORD>(*sub));
  }
  return sid;
}

}  // namespace emu::security

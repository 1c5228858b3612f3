#include <random>

#include "win_error.h"
#include "win_guid.h"
#include "win_string.h"

namespace {

constexpr size_t kUnbracedLength = 36;

// Hex digits of a GUID's text, as offsets into the unbraced form.
constexpr int kGroupStarts[] = {0, 9, 14, 19, 24};
constexpr int kGroupLengths[] = {8, 4, 4, 4, 12};

int HexValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool ParseHex(const WCHAR* s, int digits, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < digits; ++i) {
    int v = HexValue(s[i]);
    if (v < 0) return false;
    out = (out << 4) | static_cast<unsigned>(v);
  }
  return true;
}

// s holds exactly kUnbracedLength units.
bool ParseUnbraced(const WCHAR* s, GUID& g) {
  for (int dash : {8, 13, 18, 23})
    if (s[dash] != u'-') return false;
  std::uint64_t v[5];
  for (int i = 0; i < 5; ++i)
    if (!ParseHex(s + kGroupStarts[i], kGroupLengths[i], v[i])) return false;
  g.Data1 = static_cast<DWORD>(v[0]);
  g.Data2 = static_cast<WORD>(v[1]);
  g.Data3 = static_cast<WORD>(v[2]);
  g.Data4[0] = static_cast<BYTE>(v[3] >> 8);
  g.Data4[1] = static_cast<BYTE>(v[3]);
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<BYTE>(v[4] >> (8 * (5 - i)));
  return true;
}

void PutHex(WCHAR*& out, std::uint64_t value, int digits) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i) *out++ = kDigits[(value >> (4 * i)) & 0xF];
}

}  // namespace

int StringFromGUID2(REFGUID rguid, LPWSTR lpsz, int cchMax) {
  constexpr int kUnits = 39;
  if (lpsz == nullptr || cchMax < kUnits) return 0;
  WCHAR* out = lpsz;
  *out++ = u'{';
  PutHex(out, rguid.Data1, 8);
  *out++ = u'-';
  PutHex(out, rguid.Data2, 4);
  *out++ = u'-';
  PutHex(out, rguid.Data3, 4);
  *out++ = u'-';
  PutHex(out, rguid.Data4[0], 2);
  PutHex(out, rguid.Data4[1], 2);
  *out++ = u'-';
  for (int i = 2; i < 8; ++i) PutHex(out, rguid.Data4[i], 2);
  *out++ = u'}';
  *out = 0;
  return kUnits;
}

HRESULT CLSIDFromString(LPCWSTR lpsz, LPCLSID pclsid) {
  if (pclsid == nullptr) return E_INVALIDARG;
  *pclsid = GUID_NULL;
  if (lpsz == nullptr) return CO_E_CLASSSTRING;
  // Reads one unit past the closing brace at most, to see the terminator.
  if (wcsnlen16(lpsz, kUnbracedLength + 3) != kUnbracedLength + 2) return CO_E_CLASSSTRING;
  if (lpsz[0] != u'{' || lpsz[kUnbracedLength + 1] != u'}') return CO_E_CLASSSTRING;
  GUID g{};
  if (!ParseUnbraced(lpsz + 1, g)) return CO_E_CLASSSTRING;
  *pclsid = g;
  return S_OK;
}

LONG UuidFromStringW(const WCHAR* StringUuid, UUID* Uuid) {
  if (Uuid == nullptr) return ERROR_INVALID_PARAMETER;
  *Uuid = GUID_NULL;
  if (StringUuid == nullptr) return ERROR_SUCCESS;
  if (wcsnlen16(StringUuid, kUnbracedLength + 1) != kUnbracedLength) return RPC_S_INVALID_STRING_UUID;
  GUID g{};
  if (!ParseUnbraced(StringUuid, g)) return RPC_S_INVALID_STRING_UUID;
  *Uuid = g;
  return ERROR_SUCCESS;
}

HRESULT CoCreateGuid(GUID* pguid) {
  if (pguid == nullptr) return E_INVALIDARG;
  // Straight from the system's entropy source: a seeded engine could repeat
  // across threads or processes.
  thread_local std::random_device source;
  auto draw64 = [] { return (std::uint64_t{source()} << 32) | source(); };
  std::uint64_t a = draw64(), b = draw64();
  pguid->Data1 = static_cast<DWORD>(a);
  pguid->Data2 = static_cast<WORD>(a >> 32);
  pguid->Data3 = static_cast<WORD>(((a >> 48) & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) pguid->Data4[i] = static_cast<BYTE>(b >> (8 * i));
  pguid->Data4[0] = static_cast<BYTE>((pguid->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}

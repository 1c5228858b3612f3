// GUIDs and their braced text form.
#pragma once
#include <cstring>
#include <functional>
#include "win_types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using UUID = GUID;
using LPGUID = GUID*;
using LPCGUID = const GUID*;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
// Orders GUIDs as their texts sort, so that maps keyed by GUID list in text order.
inline bool operator<(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
  if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
  if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
  return std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) < 0;
}
template <>
struct std::hash<GUID> {
  size_t operator()(const GUID& g) const noexcept {
    std::uint64_t lo = 0, hi = 0;
    std::memcpy(&lo, &g, 8);
    std::memcpy(&hi, reinterpret_cast<const BYTE*>(&g) + 8, 8);
    return static_cast<size_t>(lo ^ (hi * 0x9E3779B97F4A7C15ull));
  }
};
inline constexpr GUID GUID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case, 39 units with the NUL).
// Returns the units written including the NUL, or 0 when cchMax is below 39.
int StringFromGUID2(REFGUID rguid, LPWSTR lpsz, int cchMax);
// Parses the braced form (hex digits in either case); CO_E_CLASSSTRING and a
// zeroed *pclsid when the text is anything else.
HRESULT CLSIDFromString(LPCWSTR lpsz, LPCLSID pclsid);
// Parses the unbraced form; RPC_S_INVALID_STRING_UUID and a zeroed *Uuid when the
// text is not one. A null text yields GUID_NULL, as on Windows.
LONG UuidFromStringW(const WCHAR* StringUuid, UUID* Uuid);
// A random (version 4) GUID.
HRESULT CoCreateGuid(GUID* pguid);

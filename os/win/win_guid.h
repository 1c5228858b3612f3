// GUIDs and their braced text form.
#pragma once
#include <cstring>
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
inline constexpr GUID GUID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case, 39 units with the NUL).
// Returns the units written including the NUL, or 0 when cchMax is below 39.
int StringFromGUID2(REFGUID rguid, LPWSTR lpsz, int cchMax);
// Parses the braced form; CO_E_CLASSSTRING when the text is not one.
HRESULT CLSIDFromString(LPCWSTR lpsz, LPCLSID pclsid);
// Parses the unbraced form; RPC_S_INVALID_STRING_UUID when the text is not one.
LONG UuidFromStringW(const WCHAR* StringUuid, UUID* Uuid);
HRESULT CoCreateGuid(GUID* pguid);

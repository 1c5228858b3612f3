// The product's settings in the registry: per-user values with the machine's
// values as fallback, the 32-bit view of the product's machine keys, the
// FirstInstID stamp of new per-user keys and the NLS switches.
#pragma once
#include "afx.h"

// RegOpenKeyExW with the product's view rule on HKLM; the options are not passed on.
LONG RegOpenProductKey(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// RegCreateKeyExW under HKLM, always non-volatile, classless, read/write, in the view the rule picks.
// Only the security attributes and the out key of the caller are used.
LONG RegCreateProductKey(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                         const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);

// Copies the machine's FirstInstID into the per-user key; TRUE when it was written.
BOOL CopyFirstInstID(LPCWSTR userSubKey);

DWORD ReadDataDword(LPCWSTR valueName, DWORD defaultValue);
DWORD ReadUserOrMachineDword(LPCWSTR subKey, LPCWSTR valueName, DWORD defaultValue);
CString ReadUserOrMachineString(LPCWSTR subKey, LPCWSTR valueName, LPCWSTR defaultValue);
// The same readers for a caller that must tell an absent value from a stored
// one: FALSE, value untouched, when neither key holds it.
BOOL QueryUserOrMachineDword(LPCWSTR subKey, LPCWSTR valueName, DWORD& value);
BOOL QueryUserOrMachineString(LPCWSTR subKey, LPCWSTR valueName, CString& value);

BOOL WriteDataDword(LPCWSTR valueName, DWORD value);
BOOL WriteUserDword(LPCWSTR subKey, LPCWSTR valueName, DWORD value);
// Writes REG_SZ data of byteCount bytes as the caller counts them.
BOOL WriteUserString(LPCWSTR subKey, LPCWSTR valueName, const WCHAR* data, DWORD byteCount);

BOOL IsNLS();
BOOL IsNLSEnergyGfx();
BOOL IsNLSAirplane();

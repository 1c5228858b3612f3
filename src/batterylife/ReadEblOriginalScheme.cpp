#include "batterylife/ReadEblOriginalScheme.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"

GUID ReadEblOriginalScheme() {
  GUID scheme{};
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kEblOriginalKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return scheme;
  }
  WCHAR text[64] = {};
  DWORD type = REG_NONE;
  DWORD bytes = sizeof(text);
  const LONG status = RegQueryValueExW(key, u"", nullptr, &type, reinterpret_cast<LPBYTE>(text), &bytes);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return scheme;
  if (bytes == 0 || bytes % sizeof(WCHAR) != 0) return scheme;
  const DWORD count = bytes / sizeof(WCHAR);
  if (text[count - 1] != u'\0' || text[0] != u'{') return scheme;
  GUID parsed{};
  if (SUCCEEDED(CLSIDFromString(text, &parsed))) scheme = parsed;
  return scheme;
}

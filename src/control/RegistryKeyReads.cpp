#include "control/RegistryKeyReads.h"

#include <cstring>

bool QueryRegDword(HKEY key, LPCWSTR valueName, DWORD& value) {
  BYTE data[4] = {};
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key, valueName, nullptr, nullptr, data, &size) != ERROR_SUCCESS) return false;
  std::memcpy(&value, data, sizeof(value));
  return true;
}

bool QueryRegBoundedText(HKEY key, LPCWSTR valueName, DWORD maxBytes, CString& text) {
  WCHAR buffer[MAX_PATH] = {};
  DWORD size = maxBytes < sizeof(buffer) ? maxBytes : static_cast<DWORD>(sizeof(buffer));
  if (RegQueryValueExW(key, valueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS) {
    return false;
  }
  text = CString(buffer, static_cast<int>(wcsnlen16(buffer, size / sizeof(WCHAR))));
  return true;
}

#include "platform/IsLidBeepCapable.h"

#include <cstring>

namespace {
constexpr WCHAR kKorrZtKey[] = u"SOFTWARE\\KORR\\KORRZT";
}  // namespace

DWORD IsLidBeepCapable() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKorrZtKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS &&
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKorrZtKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return 0;
  }
  BYTE data[4] = {};
  DWORD size = sizeof(data);
  const LONG read = RegQueryValueExW(key, u"CapaLidBeep", nullptr, nullptr, data, &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) return 0;
  DWORD value = 0;
  std::memcpy(&value, data, sizeof(value));
  return value;
}

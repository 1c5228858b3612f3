#include "platform/ReadInstallPath.h"

#include "control/RegistrySettings.h"

namespace {
constexpr WCHAR kPathKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Path";
constexpr DWORD kMaxBytes = 520;
}  // namespace

void ReadInstallPath(CString& path) {
  path.Empty();
  HKEY key = nullptr;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kPathKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  WCHAR text[kMaxBytes / sizeof(WCHAR)] = {};
  DWORD size = sizeof(text);
  // A value longer than the buffer answers ERROR_MORE_DATA: that is a failed read, not a cut path.
  const LONG read = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) return;
  const size_t units = wcsnlen16(text, size / sizeof(WCHAR));
  path = CString(text, static_cast<int>(units));
}

#include "platform/ReadInstallPath.h"

#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"

namespace {
constexpr WCHAR kPathKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Path";
constexpr DWORD kMaxBytes = 520;
}  // namespace

void ReadInstallPath(CString& path) {
  path.Empty();
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kPathKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return;
  // A value longer than the buffer is a failed read, not a cut path.
  if (!QueryRegBoundedText(key.get(), nullptr, kMaxBytes, path)) path.Empty();
}

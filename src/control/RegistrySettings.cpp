#include "control/RegistrySettings.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "control/RegistryKeyReads.h"

namespace {

constexpr WCHAR kProductKey[] = u"SOFTWARE\\Tavrin\\ZOLTV";
constexpr WCHAR kDataKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr WCHAR kNlsKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\NLS";
constexpr WCHAR kInstallInfoKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\InstallInfo";
constexpr WCHAR kFirstInstId[] = u"FirstInstID";

REGSAM ViewFor(LPCWSTR subKey) {
  const std::u16string_view path = subKey != nullptr ? std::u16string_view(subKey) : std::u16string_view();
  return path.find(kProductKey) != std::u16string_view::npos ? KEY_WOW64_32KEY : 0;
}

bool ReadDwordFrom(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD& value) {
  ScopedRegKey key;
  const LONG opened = root == HKEY_LOCAL_MACHINE ? RegOpenProductKey(root, subKey, 0, KEY_READ, key.out())
                                                 : RegOpenKeyExW(root, subKey, 0, KEY_READ, key.out());
  return opened == ERROR_SUCCESS && QueryRegDword(key.get(), valueName, value);
}

// A value with 0 bytes of data counts as absent; any other is taken as text up to its first NUL.
bool ReadStringFrom(HKEY root, LPCWSTR subKey, LPCWSTR valueName, CString& value) {
  ScopedRegKey key;
  const LONG opened = root == HKEY_LOCAL_MACHINE ? RegOpenProductKey(root, subKey, 0, KEY_READ, key.out())
                                                 : RegOpenKeyExW(root, subKey, 0, KEY_READ, key.out());
  if (opened != ERROR_SUCCESS) return false;
  DWORD size = 0;
  if (RegQueryValueExW(key.get(), valueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0) {
    return false;
  }
  // One unit more than the data, so the text always ends inside the buffer.
  std::vector<WCHAR> text(size / 2 + 1, 0);
  DWORD queried = size;
  if (RegQueryValueExW(key.get(), valueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(text.data()), &queried) !=
      ERROR_SUCCESS) {
    return false;
  }
  value = CString(text.data(), static_cast<int>(wcsnlen16(text.data(), text.size())));
  return true;
}

BOOL WriteUserValue(LPCWSTR subKey, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD size,
                    bool stampSubKey) {
  ScopedRegKey key;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.out(),
                      &disposition) != ERROR_SUCCESS) {
    return FALSE;
  }
  if (RegSetValueExW(key.get(), valueName, 0, type, data, size) != ERROR_SUCCESS) return FALSE;
  if (disposition == REG_CREATED_NEW_KEY) {
    if (stampSubKey) CopyFirstInstID(subKey);
    CopyFirstInstID(kDataKey);
  }
  return TRUE;
}

BOOL IsSwitchOn(LPCWSTR valueName) {
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kNlsKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return FALSE;
  CString text;
  return QueryRegBoundedText(key.get(), valueName, 260, text) && text.View() == u"1" ? TRUE : FALSE;
}

}  // namespace

LONG RegOpenProductKey(HKEY root, LPCWSTR subKey, DWORD /*options*/, REGSAM access, PHKEY result) {
  if (root == HKEY_LOCAL_MACHINE) access |= ViewFor(subKey);
  return RegOpenKeyExW(root, subKey, 0, access, result);
}

LONG RegCreateProductKey(HKEY /*root*/, LPCWSTR subKey, DWORD /*reserved*/, LPWSTR /*keyClass*/, DWORD /*options*/,
                         REGSAM /*access*/, const SECURITY_ATTRIBUTES* security, PHKEY result,
                         LPDWORD /*disposition*/) {
  return RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_READ | KEY_WRITE | ViewFor(subKey), security, result, nullptr);
}

BOOL CopyFirstInstID(LPCWSTR userSubKey) {
  DWORD id = 0;
  {
    ScopedRegKey machine;
    if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kInstallInfoKey, 0, KEY_READ, machine.out()) != ERROR_SUCCESS) {
      return FALSE;
    }
    if (!QueryRegDword(machine.get(), kFirstInstId, id)) return FALSE;
  }
  ScopedRegKey user;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, userSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                      nullptr, user.out(), nullptr) != ERROR_SUCCESS) {
    return FALSE;
  }
  BYTE data[4];
  std::memcpy(data, &id, sizeof(data));
  return RegSetValueExW(user.get(), kFirstInstId, 0, REG_DWORD, data, sizeof(data)) == ERROR_SUCCESS ? TRUE : FALSE;
}

DWORD ReadDataDword(LPCWSTR valueName, DWORD defaultValue) {
  return ReadUserOrMachineDword(kDataKey, valueName, defaultValue);
}

DWORD ReadUserOrMachineDword(LPCWSTR subKey, LPCWSTR valueName, DWORD defaultValue) {
  DWORD value = 0;
  return QueryUserOrMachineDword(subKey, valueName, value) ? value : defaultValue;
}

CString ReadUserOrMachineString(LPCWSTR subKey, LPCWSTR valueName, LPCWSTR defaultValue) {
  CString value;
  if (QueryUserOrMachineString(subKey, valueName, value)) return value;
  return CString(defaultValue != nullptr ? defaultValue : u"");
}

BOOL QueryUserOrMachineDword(LPCWSTR subKey, LPCWSTR valueName, DWORD& value) {
  return ReadDwordFrom(HKEY_CURRENT_USER, subKey, valueName, value) ||
                 ReadDwordFrom(HKEY_LOCAL_MACHINE, subKey, valueName, value)
             ? TRUE
             : FALSE;
}

BOOL QueryUserOrMachineString(LPCWSTR subKey, LPCWSTR valueName, CString& value) {
  return ReadStringFrom(HKEY_CURRENT_USER, subKey, valueName, value) ||
                 ReadStringFrom(HKEY_LOCAL_MACHINE, subKey, valueName, value)
             ? TRUE
             : FALSE;
}

BOOL WriteDataDword(LPCWSTR valueName, DWORD value) {
  BYTE data[4];
  std::memcpy(data, &value, sizeof(data));
  return WriteUserValue(kDataKey, valueName, REG_DWORD, data, sizeof(data), false);
}

BOOL WriteUserDword(LPCWSTR subKey, LPCWSTR valueName, DWORD value) {
  BYTE data[4];
  std::memcpy(data, &value, sizeof(data));
  return WriteUserValue(subKey, valueName, REG_DWORD, data, sizeof(data), true);
}

BOOL WriteUserString(LPCWSTR subKey, LPCWSTR valueName, const WCHAR* data, DWORD byteCount) {
  return WriteUserValue(subKey, valueName, REG_SZ, reinterpret_cast<const BYTE*>(data), byteCount, true);
}

BOOL IsNLS() { return IsSwitchOn(nullptr); }
BOOL IsNLSEnergyGfx() { return IsSwitchOn(u"NLSEnergyGfx"); }
BOOL IsNLSAirplane() { return IsSwitchOn(u"NLSAirplane"); }

#include "platform/CRegistryOfVista.h"

#include <cstring>
#include <vector>

#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"
#include "platform/GuidTextAndMarkers.h"

namespace {

constexpr WCHAR kPathKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Path";
constexpr WCHAR kMirrorRoot[] = u"SOFTWARE\\Tavrin\\ZOLTV\\PowerSchemes";
constexpr WCHAR kOSSchemes[] = u"SYSTEM\\CurrentControlSet\\Control\\Power\\User\\PowerSchemes";
constexpr WCHAR kSchemeId[] = u"SchemeID";
constexpr DWORD kNoIndex = 0xFFFFFFFF;
constexpr DWORD kPathChars = 260;
constexpr DWORD kKeyNameChars = 256;


CString SubkeyOf(LPCWSTR root, const CGuid& scheme) {
  CString path;
  path.Format(u"%s\\%s", root, scheme.ToString());
  return path;
}

}  // namespace

CRegistryOfVista& CRegistryOfVista::GetInstance() {
  static CRegistryOfVista instance;
  return instance;
}

CRegistryOfVista::CRegistryOfVista() = default;
CRegistryOfVista::~CRegistryOfVista() = default;

CString CRegistryOfVista::GetInstallPath() const { return ReadPathText(nullptr); }

CString CRegistryOfVista::ReadPathText(LPCWSTR valueName) const {
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kPathKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return CString();
  WCHAR text[kPathChars] = {};
  DWORD type = REG_NONE;
  DWORD size = sizeof(text);
  if (RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return CString();
  }
  return CString(text, static_cast<int>(wcsnlen16(text, size / sizeof(WCHAR))));
}

void CRegistryOfVista::EnumSchemes(CGuidArray& schemes) const {
  ScopedRegKey root;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kMirrorRoot, 0, KEY_ENUMERATE_SUB_KEYS, root.out()) != ERROR_SUCCESS)
    return;
  // The names are taken first, so that deleting a stale subkey cannot shift
  // the enumeration past the one that follows it.
  std::vector<CString> names;
  for (DWORD index = 0;; ++index) {
    WCHAR name[kKeyNameChars] = {};
    DWORD chars = kKeyNameChars;
    if (RegEnumKeyExW(root.get(), index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, static_cast<int>(wcsnlen16(name, chars)));
  }
  for (const CString& name : names) {
    CGuid* scheme = new CGuid(StringToGuid(name));
    // Only a scheme the operating system plainly no longer has loses its
    // mirror data; a key that merely fails to open is kept and still listed,
    // so that its index is not handed out a second time.
    const LONG opened = OpenOSScheme(*scheme);
    if (opened != ERROR_FILE_NOT_FOUND) {
      schemes.Add(scheme);
    } else {
      DeleteSchemeKey(*scheme);
      delete scheme;
    }
  }
}

DWORD CRegistryOfVista::ReadSchemeID(const CGuid& scheme) const {
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, SubkeyOf(kMirrorRoot, scheme), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
    return kNoIndex;
  BYTE data[4] = {};
  DWORD type = REG_NONE;
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key.get(), kSchemeId, nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_DWORD)
    return kNoIndex;
  DWORD index = 0;
  std::memcpy(&index, data, sizeof(index));
  return index;
}

BOOL CRegistryOfVista::WriteSchemeID(const CGuid& scheme, DWORD index) const {
  SECURITY_ATTRIBUTES security = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  ScopedRegKey key;
  if (RegCreateProductKey(HKEY_LOCAL_MACHINE, SubkeyOf(kMirrorRoot, scheme), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, &security, key.out(), nullptr) != ERROR_SUCCESS) {
    return FALSE;
  }
  BYTE data[4];
  std::memcpy(data, &index, sizeof(data));
  return RegSetValueExW(key.get(), kSchemeId, 0, REG_DWORD, data, sizeof(data)) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CRegistryOfVista::IsOSScheme(const CGuid& scheme) const {
  return OpenOSScheme(scheme) == ERROR_SUCCESS ? TRUE : FALSE;
}

LONG CRegistryOfVista::OpenOSScheme(const CGuid& scheme) const {
  ScopedRegKey key;
  return RegOpenKeyExW(HKEY_LOCAL_MACHINE, SubkeyOf(kOSSchemes, scheme), 0, KEY_READ, key.out());
}

BOOL CRegistryOfVista::DeleteSchemeKey(const CGuid& scheme) const {
  return RegDeleteKeyExW(HKEY_LOCAL_MACHINE, SubkeyOf(kMirrorRoot, scheme), KEY_WOW64_32KEY, 0) == ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

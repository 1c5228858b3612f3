#include "control/CZoltCtrl.h"

#include <vector>

#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"
#include "platform/ReadInstallPath.h"

namespace {

constexpr WCHAR kDataKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr WCHAR kSetupKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Setup";
constexpr WCHAR kPolicyKey[] = u"SOFTWARE\\Policies\\Tavrin\\ZOLTE\\General";
constexpr WCHAR kClientKey[] = u"SOFTWARE\\Tavrin\\Pravik\\Client\\Rundel";
constexpr WCHAR kSharedMappingName[] = u"Global\\QXPower_FileMapping{285C77B7-DE3B-44D6-A64E-6E26656D1079}";
constexpr DWORD kSharedMappingSize = 16;
// Every user may read and write the mapping, but none may change its security or owner.
constexpr ACCESS_MASK kSharedMappingRights = FILE_MAP_ALL_ACCESS & ~(WRITE_DAC | WRITE_OWNER);

DWORD ReadMachineDword(LPCWSTR subKey, LPCWSTR valueName, DWORD defaultValue) {
  ScopedRegKey key;
  DWORD value = 0;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS ||
      !QueryRegDword(key.get(), valueName, value)) {
    return defaultValue;
  }
  return value;
}

DWORD OrDefault(DWORD value, DWORD defaultValue) { return value != 0 ? value : defaultValue; }

}  // namespace

CZoltCtrl::CZoltCtrl() {
  m_version.dwOSVersionInfoSize = sizeof(m_version);
  if (GetVersionExW(&m_version)) {
    m_xpOrLater = m_version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                          (m_version.dwMajorVersion > 5 || m_version.dwMinorVersion > 0)
                      ? TRUE
                      : FALSE;
  }
  ReadInstallPath();
  ReadSchemeLimits();
  ReadXMLPath();
  OpenSharedMapping();
}

CZoltCtrl::~CZoltCtrl() {
  if (m_sharedView != nullptr) UnmapViewOfFile(m_sharedView);
  if (m_sharedMapping != nullptr) CloseHandle(m_sharedMapping);
}

void CZoltCtrl::Initialize() {}

CString CZoltCtrl::GetInstallPath() const { return m_installPath; }

void CZoltCtrl::ReadInstallPath() { ::ReadInstallPath(m_installPath); }

void CZoltCtrl::ReadSchemeLimits() {
  DWORD number = 0;
  DWORD nameLength = 0;
  DWORD hintLength = 0;
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kDataKey, 0, KEY_READ, key.out()) == ERROR_SUCCESS) {
    QueryRegDword(key.get(), u"MaxNumOfScheme", number);
    QueryRegDword(key.get(), u"MaxLenOfSchemeName", nameLength);
    QueryRegDword(key.get(), u"MaxLenOfSchemeHint", hintLength);
  }
  m_maxNumOfScheme = OrDefault(number, 50);
  m_maxLenOfSchemeName = OrDefault(nameLength, 32);
  m_maxLenOfSchemeHint = OrDefault(hintLength, 255);
}

void CZoltCtrl::ReadXMLPath() {
  ScopedRegKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kClientKey, 0, KEY_READ | KEY_WOW64_32KEY, key.out()) != ERROR_SUCCESS &&
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, kClientKey, 0, KEY_READ | KEY_WOW64_64KEY, key.out()) != ERROR_SUCCESS) {
    return;
  }
  QueryRegBoundedText(key.get(), u"XMLPath", MAX_PATH, m_xmlPath);
  m_xmlPathPresent = m_xmlPath.IsEmpty() ? FALSE : TRUE;
}

void CZoltCtrl::OpenSharedMapping() {
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) return;
  const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(everyone);
  std::vector<DWORD> aclBuffer((aclSize + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  auto* dacl = reinterpret_cast<PACL>(aclBuffer.data());
  SECURITY_DESCRIPTOR descriptor{};
  // Without the intended descriptor the mapping would get the default one, so none is made.
  const bool secured = InitializeAcl(dacl, aclSize, ACL_REVISION) &&
                       AddAccessAllowedAce(dacl, ACL_REVISION, kSharedMappingRights, everyone) &&
                       InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                       SetSecurityDescriptorDacl(&descriptor, TRUE, dacl, FALSE);
  if (secured) {
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, TRUE};
    m_sharedMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, kSharedMappingSize,
                                         kSharedMappingName);
    // Opening an existing mapping through its creation asks for every right, which
    // the mapping's own DACL withholds; reading and writing it is all this needs.
    if (m_sharedMapping == nullptr && GetLastError() == ERROR_ACCESS_DENIED) {
      m_sharedMapping = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, TRUE, kSharedMappingName);
    }
  }
  FreeSid(everyone);
  if (m_sharedMapping != nullptr) {
    m_sharedView = MapViewOfFile(m_sharedMapping, FILE_MAP_ALL_ACCESS, 0, 0, kSharedMappingSize);
  }
}

BOOL CZoltCtrl::IsNativeX64() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  HMODULE kernel = LoadLibraryW(u"Kernel32.dll");
  if (kernel == nullptr) return FALSE;
  using GetNativeSystemInfoFn = void (*)(LPSYSTEM_INFO);
  const auto getNative = ProcAs<GetNativeSystemInfoFn>(GetProcAddress(kernel, "GetNativeSystemInfo"));
  if (getNative != nullptr) getNative(&info);
  FreeLibrary(kernel);
  return getNative != nullptr && info.u.s.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? TRUE : FALSE;
}

DWORD CZoltCtrl::GetSystemBrandID() { return ReadMachineDword(kSetupKey, u"SystemBrandID", 0); }

void CZoltCtrl::GetBIOSBuildID(CString& id) {
  id = CString(u"");
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return;
  QueryRegBoundedText(key.get(), u"BIOSBuildID", 3 * sizeof(WCHAR), id);
}

DWORD CZoltCtrl::GetWebAccessPolicy() { return ReadMachineDword(kPolicyKey, u"WebAccess", 1); }

DWORD CZoltCtrl::GetDelayStartup() { return ReadMachineDword(kDataKey, u"DelayStartup", 0); }

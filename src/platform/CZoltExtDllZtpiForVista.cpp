#include "platform/CZoltExtDllZtpiForVista.h"

#include <cstring>
#include <mutex>

#include "control/RegistrySettings.h"
#include "platform/CPowerSchemeTable.h"
#include "platform/CRegistryOfVista.h"
#include "platform/GuidTextAndMarkers.h"
#include "platform/PowerPolicyTranslation.h"
#include "platform/ProcessorPolicyTranslation.h"
#include "settings/CAdvancedSettings.h"
#include "settings/CGlobalPowerSettings.h"
#include "settings/CProcessor.h"

namespace {

constexpr DWORD kNoIndex = 0xFFFFFFFF;
constexpr DWORD kFirstOwnIndex = 10;
constexpr WCHAR kMirrorRoot[] = u"SOFTWARE\\Tavrin\\ZOLTV\\PowerSchemes";

// The library takes "no GUID" as a null pointer.
const GUID* GuidArg(const CGuid& guid) { return guid == NoGuid() ? nullptr : &guid.Value(); }

CGuid SchemeOf(UINT index) { return CPowerSchemeTable::GetInstance().IndexToGuid(index); }
bool IsMapped(const CGuid& scheme) { return scheme != MissingSchemeGuid(); }

// The library counts texts in bytes, with their terminating zero.
DWORD TextBytes(LPCWSTR text) { return static_cast<DWORD>((wcslen16(text) + 1) * sizeof(WCHAR)); }

// Two creations in this process must not both take the same free index.
std::mutex& CreationLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

HKEY CZoltExtDllZtpiForVista::OpenSchemeKey(UINT index, REGSAM access) {
  if (!IsLoaded()) return nullptr;
  const CGuid scheme = SchemeOf(index);
  if (!IsMapped(scheme)) return nullptr;
  const CString path = CString(kMirrorRoot) + u"\\" + scheme.ToString();
  HKEY key = nullptr;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, path, 0, access, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

BOOL CZoltExtDllZtpiForVista::ReadGlobalPwrPolicy(GLOBAL_POWER_POLICY* policy) {
  if (!IsLoaded() || policy == nullptr) return FALSE;
  CGuid active;
  if (!ReadActiveScheme(active)) return FALSE;
  return ReadGlobalPolicyFromScheme(*policy, active) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CZoltExtDllZtpiForVista::WriteGlobalPwrPolicy(GLOBAL_POWER_POLICY* policy) {
  if (!IsLoaded() || policy == nullptr) return FALSE;
  CGlobalPowerSettings settings(*policy);
  return settings.WriteGlobalPolicy();
}

BOOL CZoltExtDllZtpiForVista::GetActivePwrScheme(UINT* index) {
  if (!IsLoaded() || index == nullptr) return FALSE;
  CGuid active;
  if (!ReadActiveScheme(active)) return FALSE;
  *index = CPowerSchemeTable::GetInstance().GuidToIndex(active);
  return TRUE;
}

BOOL CZoltExtDllZtpiForVista::SetActivePwrScheme(UINT index, GLOBAL_POWER_POLICY* /*globalPolicy*/,
                                                 POWER_POLICY* policy) {
  if (!IsLoaded()) return FALSE;
  CGuid scheme = SchemeOf(index);
  if (!IsMapped(scheme) && !ReadActiveScheme(scheme)) return FALSE;
  if (policy != nullptr && WritePowerPolicyToScheme(scheme, *policy) != ERROR_SUCCESS) return FALSE;
  return CallSlot<PFN_PowerSetActiveScheme>("PowerSetActiveScheme", HKEY{}, GuidArg(scheme)) == ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

BOOL CZoltExtDllZtpiForVista::ReadPwrScheme(UINT index, POWER_POLICY* policy) {
  if (!IsLoaded() || policy == nullptr) return FALSE;
  const CGuid scheme = SchemeOf(index);
  if (!IsMapped(scheme)) return FALSE;
  return ReadPowerPolicyFromScheme(*policy, scheme) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CZoltExtDllZtpiForVista::GetCurrentPowerPolicies(GLOBAL_POWER_POLICY* globalPolicy, POWER_POLICY* policy) {
  if (!IsLoaded() || globalPolicy == nullptr || policy == nullptr) return FALSE;
  CGuid active;
  if (!ReadActiveScheme(active)) return FALSE;
  if (ReadPowerPolicyFromScheme(*policy, active) != ERROR_SUCCESS) return FALSE;
  return ReadGlobalPolicyFromScheme(*globalPolicy, active) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CZoltExtDllZtpiForVista::WritePwrScheme(UINT* index, LPCWSTR name, LPCWSTR description, POWER_POLICY* policy) {
  if (!IsLoaded() || index == nullptr || name == nullptr || description == nullptr || policy == nullptr) return FALSE;
  CGuid scheme = SchemeOf(*index);
  if (!IsMapped(scheme)) {
    scheme = CreateScheme();
    if (!IsMapped(scheme)) return FALSE;
    *index = CPowerSchemeTable::GetInstance().GuidToIndex(scheme);
  }
  // A scheme created above stays, mirrored, when a later step fails.
  if (WritePowerPolicyToScheme(scheme, *policy) != ERROR_SUCCESS) return FALSE;
  if (WriteSchemeText("PowerWriteFriendlyName", scheme, name) != ERROR_SUCCESS) return FALSE;
  return WriteSchemeText("PowerWriteDescription", scheme, description) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CZoltExtDllZtpiForVista::EnumPwrSchemes(PWRSCHEMESENUMPROC callback, LPARAM context) {
  if (!IsLoaded() || callback == nullptr) return FALSE;
  for (ULONG i = 0;; ++i) {
    UCHAR buffer[kTextBytes] = {};
    DWORD size = sizeof(buffer);
    // The end of the list and every other failure end the enumeration alike.
    if (CallSlot<PFN_PowerEnumerate>("PowerEnumerate", HKEY{}, static_cast<const GUID*>(nullptr),
                                     static_cast<const GUID*>(nullptr), ACCESS_SCHEME, i, buffer,
                                     &size) != ERROR_SUCCESS) {
      return TRUE;
    }
    GUID value;
    std::memcpy(&value, buffer, sizeof(value));
    const CGuid scheme(value);
    const DWORD index = CPowerSchemeTable::GetInstance().GuidToIndex(scheme);
    if (index == kNoIndex) continue;

    SchemeText name = {};
    SchemeText description = {};
    if (ReadSchemeText("PowerReadFriendlyName", scheme, name) != ERROR_SUCCESS) return FALSE;
    if (ReadSchemeText("PowerReadDescription", scheme, description) != ERROR_SUCCESS) return FALSE;
    POWER_POLICY policy = {};
    if (ReadPowerPolicyFromScheme(policy, scheme) != ERROR_SUCCESS) return FALSE;
    if (!callback(index, kTextBytes, name, kTextBytes, description, &policy, context)) return TRUE;
  }
}

BOOL CZoltExtDllZtpiForVista::DeletePwrScheme(UINT index) {
  if (!IsLoaded()) return FALSE;
  const CGuid scheme = SchemeOf(index);
  if (!IsMapped(scheme)) return FALSE;
  return CallSlot<PFN_PowerDeleteScheme>("PowerDeleteScheme", HKEY{}, GuidArg(scheme)) == ERROR_SUCCESS ? TRUE
                                                                                                          : FALSE;
}

BOOL CZoltExtDllZtpiForVista::ReadProcessorPwrScheme(UINT index, MACHINE_PROCESSOR_POWER_POLICY* policy) {
  if (!IsLoaded() || policy == nullptr) return FALSE;
  return policy_translation::ReadProcessorPwrScheme<CProcessor>(index, *policy);
}

BOOL CZoltExtDllZtpiForVista::WriteProcessorPwrScheme(UINT index, MACHINE_PROCESSOR_POWER_POLICY* policy) {
  if (!IsLoaded() || policy == nullptr) return FALSE;
  return policy_translation::WriteProcessorPwrScheme<CProcessor>(index, *policy);
}

BOOL CZoltExtDllZtpiForVista::GetSchemeName(UINT index, LPWSTR buffer, DWORD bufferChars) {
  if (!IsLoaded() || buffer == nullptr || bufferChars == 0) return FALSE;
  const CGuid scheme = SchemeOf(index);
  if (!IsMapped(scheme)) return FALSE;
  SchemeText name = {};
  if (ReadSchemeText("PowerReadFriendlyName", scheme, name) != ERROR_SUCCESS) return FALSE;
  std::memset(buffer, 0, bufferChars * sizeof(WCHAR));
  // A name that does not fit leaves the buffer empty: half a name is no name.
  const size_t length = wcslen16(name);
  if (length >= bufferChars) return FALSE;
  std::memcpy(buffer, name, length * sizeof(WCHAR));
  return TRUE;
}

BOOL CZoltExtDllZtpiForVista::SetSchemeName(UINT index, LPCWSTR name) {
  if (!IsLoaded() || name == nullptr) return FALSE;
  const CGuid scheme = SchemeOf(index);
  if (!IsMapped(scheme)) return FALSE;
  return WriteSchemeText("PowerWriteFriendlyName", scheme, name) == ERROR_SUCCESS ? TRUE : FALSE;
}

CGuid CZoltExtDllZtpiForVista::CreateScheme() {
  GUID value;
  if (FAILED(CoCreateGuid(&value))) return MissingSchemeGuid();
  // A destination that points to a GUID makes the copy take that GUID.
  GUID* destination = &value;
  if (CallSlot<PFN_PowerDuplicateScheme>("PowerDuplicateScheme", HKEY{}, &GUID_TYPICAL_POWER_SAVINGS,
                                         &destination) != ERROR_SUCCESS) {
    return MissingSchemeGuid();
  }
  const CGuid scheme(value);
  BOOL recorded = FALSE;
  {
    const std::lock_guard<std::mutex> hold(CreationLock());
    DWORD index = kFirstOwnIndex;
    while (index != kNoIndex && IsMapped(SchemeOf(index))) ++index;
    recorded = index != kNoIndex && CRegistryOfVista::GetInstance().WriteSchemeID(scheme, index);
  }
  if (recorded) return scheme;
  CallSlot<PFN_PowerDeleteScheme>("PowerDeleteScheme", HKEY{}, GuidArg(scheme));
  return MissingSchemeGuid();
}

DWORD CZoltExtDllZtpiForVista::ReadACValueIndex(const CGuid& scheme, const CGuid& subgroup, const CGuid& setting,
                                                DWORD* value) const {
  return CallExport<PFN_PowerReadACValueIndex>("PowerReadACValueIndex", HKEY{}, GuidArg(scheme), GuidArg(subgroup),
                                               GuidArg(setting), value);
}

DWORD CZoltExtDllZtpiForVista::ReadDCValueIndex(const CGuid& scheme, const CGuid& subgroup, const CGuid& setting,
                                                DWORD* value) const {
  return CallExport<PFN_PowerReadDCValueIndex>("PowerReadDCValueIndex", HKEY{}, GuidArg(scheme), GuidArg(subgroup),
                                               GuidArg(setting), value);
}

DWORD CZoltExtDllZtpiForVista::WriteACValueIndex(const CGuid& scheme, const CGuid& subgroup, const CGuid& setting,
                                                 DWORD value) const {
  return CallExport<PFN_PowerWriteACValueIndex>("PowerWriteACValueIndex", HKEY{}, GuidArg(scheme), GuidArg(subgroup),
                                                GuidArg(setting), value);
}

DWORD CZoltExtDllZtpiForVista::WriteDCValueIndex(const CGuid& scheme, const CGuid& subgroup, const CGuid& setting,
                                                 DWORD value) const {
  return CallExport<PFN_PowerWriteDCValueIndex>("PowerWriteDCValueIndex", HKEY{}, GuidArg(scheme), GuidArg(subgroup),
                                                GuidArg(setting), value);
}

// Each translation works on a container of its own, bound to the scheme by
// the translation.
DWORD CZoltExtDllZtpiForVista::WritePowerPolicyToScheme(const CGuid& scheme, const POWER_POLICY& policy) const {
  CAdvancedSettings settings(NoGuid());
  return policy_translation::WritePowerPolicyToScheme(settings, scheme, policy);
}

DWORD CZoltExtDllZtpiForVista::ReadPowerPolicyFromScheme(POWER_POLICY& policy, const CGuid& scheme) const {
  CAdvancedSettings settings(NoGuid());
  return policy_translation::ReadPowerPolicyFromScheme(settings, policy, scheme);
}

DWORD CZoltExtDllZtpiForVista::ReadGlobalPolicyFromScheme(GLOBAL_POWER_POLICY& policy, const CGuid& scheme) const {
  CAdvancedSettings settings(NoGuid());
  return policy_translation::ReadGlobalPolicyFromScheme(settings, policy, scheme);
}

BOOL CZoltExtDllZtpiForVista::ReadActiveScheme(CGuid& scheme) const {
  GUID* active = nullptr;
  const DWORD code = CallSlot<PFN_PowerGetActiveScheme>("PowerGetActiveScheme", HKEY{}, &active);
  // Only what the library handed out is read or freed.
  if (active == nullptr) return FALSE;
  if (code == ERROR_SUCCESS) scheme = CGuid(*active);
  LocalFree(active);
  return code == ERROR_SUCCESS ? TRUE : FALSE;
}

DWORD CZoltExtDllZtpiForVista::ReadSchemeText(LPCSTR exportName, const CGuid& scheme, SchemeText& text) const {
  DWORD size = kTextBytes;
  return CallSlot<PFN_PowerReadFriendlyName>(exportName, HKEY{}, GuidArg(scheme), static_cast<const GUID*>(nullptr),
                                             static_cast<const GUID*>(nullptr), reinterpret_cast<UCHAR*>(text),
                                             &size);
}

DWORD CZoltExtDllZtpiForVista::WriteSchemeText(LPCSTR exportName, const CGuid& scheme, LPCWSTR text) const {
  // The library takes the text by a non-const pointer but only reads it.
  return CallSlot<PFN_PowerWriteFriendlyName>(exportName, HKEY{}, GuidArg(scheme), static_cast<const GUID*>(nullptr),
                                              static_cast<const GUID*>(nullptr),
                                              reinterpret_cast<UCHAR*>(const_cast<WCHAR*>(text)), TextBytes(text));
}

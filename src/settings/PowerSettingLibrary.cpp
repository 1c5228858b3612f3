#include "settings/PowerSettingLibrary.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/GuidTextAndMarkers.h"

// Only from the system directory: a library of this name elsewhere on the
// search path must never stand in for the system's.
PowerSettingLibrary::PowerSettingLibrary() {
  m_hModule = LoadLibraryExW(u"POWRPROF.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

CString PowerSettingLibrary::TextOf(const UCHAR* buffer, DWORD bytes) {
  const size_t units = std::min(bytes, kBufferBytes) / sizeof(WCHAR);
  std::u16string text(units, u'\0');
  std::memcpy(text.data(), buffer, units * sizeof(WCHAR));
  text.resize(std::min(text.find(u'\0'), units));
  return CString(text.c_str());
}

const GUID* PowerGuidArg(const CGuid& guid) { return guid == NoGuid() ? nullptr : &guid.Value(); }

BOOL IsValueIndexWritten(DWORD code) {
  return code == ERROR_SUCCESS || code == ERROR_ACCESS_DISABLED_BY_POLICY ? TRUE : FALSE;
}

BOOL IsSettingShown(const CGuid& subgroup, const CGuid& setting) {
  PowerSettingLibrary library;
  if (!library.IsLoaded()) return TRUE;
  const DWORD attributes = library.Call<PFN_PowerReadSettingAttributes>("PowerReadSettingAttributes",
                                                                        PowerGuidArg(subgroup), PowerGuidArg(setting));
  if (attributes == ATTRIBUTE_HIDE) return FALSE;
  UCHAR buffer[PowerSettingLibrary::kBufferBytes] = {};
  DWORD size = sizeof(buffer);
  const DWORD code = library.Call<PFN_PowerReadFriendlyName>(
      "PowerReadFriendlyName", HKEY{}, nullptr, PowerGuidArg(subgroup), PowerGuidArg(setting), buffer, &size);
  return code == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CheckSettingAccess(POWER_DATA_ACCESSOR access, const CGuid& setting) {
  PowerSettingLibrary library;
  if (!library.IsLoaded()) return TRUE;
  const DWORD code =
      library.Call<PFN_PowerSettingAccessCheck>("PowerSettingAccessCheck", access, PowerGuidArg(setting));
  return code == ERROR_SUCCESS ? TRUE : FALSE;
}

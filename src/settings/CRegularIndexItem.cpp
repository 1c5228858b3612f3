/*
 * Asks the system's power library for the name and the data of one possible value of a setting,
 * keeping neither between calls.
 */
#include "settings/CRegularIndexItem.h"

#include <cstring>

#include "settings/PowerSettingLibrary.h"

CRegularIndexItem::CRegularIndexItem(const CGuid& subgroup, const CGuid& setting, UINT index)
    : m_subgroup(subgroup), m_setting(setting), m_index(index) {}

CString CRegularIndexItem::GetName() const {
  PowerSettingLibrary library;
  if (!library.IsLoaded()) return CString();
  UCHAR buffer[PowerSettingLibrary::kBufferBytes] = {};
  // Goes in as the room in bytes and comes back as the bytes used.
  DWORD size = sizeof(buffer);
  const DWORD code =
      library.Call<PFN_PowerReadPossibleFriendlyName>("PowerReadPossibleFriendlyName", HKEY{}, PowerGuidArg(m_subgroup),
                                                      PowerGuidArg(m_setting), ULONG{m_index}, buffer, &size);
  return code == ERROR_SUCCESS ? PowerSettingLibrary::TextOf(buffer, size) : CString();
}

UINT CRegularIndexItem::GetValue() const {
  PowerSettingLibrary library;
  if (!library.IsLoaded()) return 0;
  UCHAR buffer[PowerSettingLibrary::kBufferBytes] = {};
  DWORD size = sizeof(buffer);
  ULONG type = REG_NONE;
  const DWORD code =
      library.Call<PFN_PowerReadPossibleValue>("PowerReadPossibleValue", HKEY{}, PowerGuidArg(m_subgroup),
                                               PowerGuidArg(m_setting), &type, ULONG{m_index}, buffer, &size);
  // Data of another type or too short counts as 0, which a real value can be too, so validity is
  // judged by the name.
  if (code != ERROR_SUCCESS || type != REG_DWORD || size < sizeof(DWORD)) return 0;
  DWORD value = 0;
  // The buffer holds plain bytes and need not be aligned for a DWORD.
  std::memcpy(&value, buffer, sizeof(value));
  return value;
}

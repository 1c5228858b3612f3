/*
 * Holds one number for a range setting and moves it between a scheme and the object, while range
 * and units are asked from the system's power library at each call. Reading fills m_value and
 * writing sends it, whichever power source is meant. A library that is not loaded gives 0 for the
 * range, an empty units text, and TRUE for reads and writes.
 */
#include "settings/CRegularValueItem.h"

#include "platform/CZoltExtDllZtpiForVista.h"
#include "settings/PowerSettingLibrary.h"

CRegularValueItem::CRegularValueItem(const CGuid& subgroup, const CGuid& setting)
    : m_subgroup(subgroup), m_setting(setting) {}

UINT CRegularValueItem::ReadRange(LPCSTR exportName) const {
  PowerSettingLibrary library;
  if (!library.IsLoaded()) return 0;
  DWORD value = 0;
  // The three range exports take the same parameters, so this one function type fits each of them.
  const DWORD code = library.Call<PFN_PowerReadValueMax>(exportName, HKEY{}, PowerGuidArg(m_subgroup),
                                                         PowerGuidArg(m_setting), &value);
  // A failure looks the same to the caller as a true 0.
  return code == ERROR_SUCCESS ? value : 0;
}

UINT CRegularValueItem::GetMax() const { return ReadRange("PowerReadValueMax"); }
UINT CRegularValueItem::GetMin() const { return ReadRange("PowerReadValueMin"); }
UINT CRegularValueItem::GetIncrement() const { return ReadRange("PowerReadValueIncrement"); }

CString CRegularValueItem::GetUnits(UINT) const {
  PowerSettingLibrary library;
  if (!library.IsLoaded()) return CString();
  UCHAR buffer[PowerSettingLibrary::kBufferBytes] = {};
  DWORD size = sizeof(buffer);
  const DWORD code = library.Call<PFN_PowerReadValueUnitsSpecifier>(
      "PowerReadValueUnitsSpecifier", HKEY{}, PowerGuidArg(m_subgroup), PowerGuidArg(m_setting), buffer, &size);
  return code == ERROR_SUCCESS ? PowerSettingLibrary::TextOf(buffer, size) : CString();
}

CString CRegularValueItem::FormatValue(UINT value) const {
  CString text;
  // With the units text s, value 30 becomes 30 s; without units the space stays.
  text.Format(u"%d %s", static_cast<int>(value), GetUnits(value));
  return text;
}

BOOL CRegularValueItem::Read(Line line, const CGuid& scheme) {
  const CZoltExtDllZtpiForVista library;
  if (!library.IsLoaded()) return TRUE;
  DWORD value = 0;
  const DWORD code = line == Line::Dc ? library.ReadDCValueIndex(scheme, m_subgroup, m_setting, &value)
                                      : library.ReadACValueIndex(scheme, m_subgroup, m_setting, &value);
  if (code != ERROR_SUCCESS) return FALSE;
  // Reached only on success, so a failed read leaves the earlier value in place.
  m_value = value;
  return TRUE;
}

BOOL CRegularValueItem::Write(Line line, const CGuid& scheme) const {
  const CZoltExtDllZtpiForVista library;
  if (!library.IsLoaded()) return TRUE;
  // Both power sources share m_value: ReadDc followed by WriteAc puts the battery value on line
  // power.
  return IsValueIndexWritten(line == Line::Dc ? library.WriteDCValueIndex(scheme, m_subgroup, m_setting, m_value)
                                              : library.WriteACValueIndex(scheme, m_subgroup, m_setting, m_value));
}

BOOL CRegularValueItem::ReadDc(const CGuid& scheme) { return Read(Line::Dc, scheme); }
BOOL CRegularValueItem::ReadAc(const CGuid& scheme) { return Read(Line::Ac, scheme); }
BOOL CRegularValueItem::WriteDc(const CGuid& scheme) const { return Write(Line::Dc, scheme); }
BOOL CRegularValueItem::WriteAc(const CGuid& scheme) const { return Write(Line::Ac, scheme); }

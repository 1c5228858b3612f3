/*
 * Reads and writes one setting's AC and DC index in the bound scheme and turns indexes into items
 * of its list. A failed read or an index without an item gives the shared invalid item, not null.
 * Pending indexes are kept apart: they answer reads while the setting is bound to the
 * missing-scheme marker, and ApplyPending writes them once SetScheme has bound a real scheme.
 */
#include "settings/CRegularIndexPowerSetting.h"

#include <memory>

#include "platform/CZoltExtDllZtpiForVista.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/CRegularIndexItem.h"
#include "settings/PowerSettingLibrary.h"

CRegularIndexPowerSetting::CRegularIndexPowerSetting(const CGuid& subgroup, const CGuid& setting)
    : m_subgroup(subgroup), m_setting(setting), m_scheme(NoGuid()) {
  for (UINT i = 0;; ++i) {
    auto item = std::make_unique<CRegularIndexItem>(m_subgroup, m_setting, i);
    // The first unreadable name ends the list; without the power library that is already item 0,
    // and the list stays empty.
    if (!item->IsValid()) break;
    m_items.Add(item.release());
  }
}

BOOL CRegularIndexPowerSetting::IsAvailable() {
  if (m_items.IsEmpty()) return FALSE;
  return IsSettingShown(m_subgroup, m_setting);
}

BOOL CRegularIndexPowerSetting::CheckAcAccess() { return CheckSettingAccess(ACCESS_AC_POWER_SETTING_INDEX, m_setting); }
BOOL CRegularIndexPowerSetting::CheckDcAccess() { return CheckSettingAccess(ACCESS_DC_POWER_SETTING_INDEX, m_setting); }

CIndexItem* CRegularIndexPowerSetting::ItemOfIndex(UINT index) const {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    // Compares the item's own index, not its place: with indexes 0, 1 and 3 left after a removal,
    // index 3 sits at place 2.
    if (m_items[i]->GetIndex() == index) return m_items[i];
  }
  return CInvalidIndexItem::Shared();
}

CIndexItem* CRegularIndexPowerSetting::ReadItem(Line line) const {
  if (m_scheme == MissingSchemeGuid()) return ItemOfIndex(line == Line::Dc ? m_pendingDc : m_pendingAc);
  DWORD index = 0;
  const CZoltExtDllZtpiForVista library;
  if (library.IsLoaded()) {
    const DWORD code = line == Line::Dc ? library.ReadDCValueIndex(m_scheme, m_subgroup, m_setting, &index)
                                        : library.ReadACValueIndex(m_scheme, m_subgroup, m_setting, &index);
    if (code != ERROR_SUCCESS) return CInvalidIndexItem::Shared();
  }
  return ItemOfIndex(index);
}

CIndexItem* CRegularIndexPowerSetting::GetDcItem() { return ReadItem(Line::Dc); }
CIndexItem* CRegularIndexPowerSetting::GetAcItem() { return ReadItem(Line::Ac); }

BOOL CRegularIndexPowerSetting::WriteIndex(Line line, UINT index) const {
  // The invalid item is one shared object, so comparing pointers tells whether the index is
  // offered.
  if (ItemOfIndex(index) == CInvalidIndexItem::Shared()) return FALSE;
  const CZoltExtDllZtpiForVista library;
  if (!library.IsLoaded()) return TRUE;
  return IsValueIndexWritten(line == Line::Dc ? library.WriteDCValueIndex(m_scheme, m_subgroup, m_setting, index)
                                              : library.WriteACValueIndex(m_scheme, m_subgroup, m_setting, index));
}

BOOL CRegularIndexPowerSetting::WriteDcIndex(UINT index) { return WriteIndex(Line::Dc, index); }
BOOL CRegularIndexPowerSetting::WriteAcIndex(UINT index) { return WriteIndex(Line::Ac, index); }

BOOL CRegularIndexPowerSetting::WriteDcValue(UINT value) {
  UINT index = 0;
  // The scheme stores indexes, so the value is looked up first.
  return FindIndexOfValue(value, &index) ? WriteDcIndex(index) : FALSE;
}

BOOL CRegularIndexPowerSetting::WriteAcValue(UINT value) {
  UINT index = 0;
  return FindIndexOfValue(value, &index) ? WriteAcIndex(index) : FALSE;
}

void CRegularIndexPowerSetting::RemoveItemByValue(UINT value) {
  // Runs from the end, because a deletion moves the later items down and a forward loop would skip
  // one.
  for (INT_PTR i = m_items.GetSize() - 1; i >= 0; --i) {
    if (m_items[i]->GetValue() == value) m_items.DeleteAt(i);
  }
}

BOOL CRegularIndexPowerSetting::FindIndexOfValue(UINT value, UINT* index) {
  return FindIndexOfValueIn(m_items, value, index);
}

void CRegularIndexPowerSetting::ApplyPending() {
  // Both writes go to the scheme bound now, and an index that no item has is left out.
  WriteAcIndex(m_pendingAc);
  WriteDcIndex(m_pendingDc);
}

void CRegularIndexPowerSetting::CopyPendingTo(CIndexPowerSetting& other) {
  other.SetPendingAc(m_pendingAc);
  other.SetPendingDc(m_pendingDc);
}

#include "settings/CLidCloseActionPowerSetting.h"

#include "control/RegistrySettings.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/ReadActiveScheme.h"
#include "sleep/CRapidResumeAction.h"
#include "sleep/RapidResumeKeys.h"

CLidCloseActionPowerSetting::CLidCloseActionPowerSetting()
    : m_scheme(NoGuid()),
      m_rapidResume(std::make_unique<CRapidResumeConfig>()),
      m_lidClose(CGuid(GUID_SYSTEM_BUTTON_SUBGROUP), CGuid(GUID_LIDCLOSE_ACTION)) {}

CLidCloseActionPowerSetting::~CLidCloseActionPowerSetting() = default;

BOOL CLidCloseActionPowerSetting::IsRapidResumeOverride() {
  if (m_rapidResumeScheme) return FALSE;
  if (m_rapidResume->IsEnabled() == 0) return FALSE;
  return m_scheme == ReadActiveScheme() ? TRUE : FALSE;
}

void CLidCloseActionPowerSetting::SetScheme(const CGuid& scheme) {
  m_scheme = scheme;
  m_lidClose.SetScheme(scheme);
}

// A post-carry action is an item index like the scheme's own values, so it
// names the item with that index, wherever the item stands in the list.
CIndexItem* CLidCloseActionPowerSetting::ReadItem(Line line) {
  if (!IsRapidResumeOverride()) return line == Line::Dc ? m_lidClose.GetDcItem() : m_lidClose.GetAcItem();
  const DWORD index =
      ReadUserOrMachineDword(kRapidResumeKey, line == Line::Dc ? kPostCarryActionDc : kPostCarryActionAc, 0);
  const auto& items = m_lidClose.GetItems();
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    if (items[i]->GetIndex() == index) return items[i];
  }
  return CInvalidIndexItem::Shared();
}

CIndexItem* CLidCloseActionPowerSetting::GetDcItem() { return ReadItem(Line::Dc); }
CIndexItem* CLidCloseActionPowerSetting::GetAcItem() { return ReadItem(Line::Ac); }

BOOL CLidCloseActionPowerSetting::StorePostCarryAction(Line line, UINT index) {
  bool listed = false;
  const auto& items = m_lidClose.GetItems();
  for (INT_PTR i = 0; i < items.GetSize() && !listed; ++i) listed = items[i]->GetIndex() == index;
  if (!listed) return FALSE;
  return line == Line::Dc ? m_rapidResume->SetPostCarryActionDC(index) : m_rapidResume->SetPostCarryActionAC(index);
}

void CLidCloseActionPowerSetting::MarkRapidResumeAction() const {
  if (m_rapidResumeScheme) CRapidResumeAction::Instance().MarkLidActionChanged();
}

BOOL CLidCloseActionPowerSetting::WriteIndex(Line line, UINT index) {
  if (IsRapidResumeOverride()) return StorePostCarryAction(line, index);
  const CIndexItem* current = line == Line::Dc ? m_lidClose.GetDcItem() : m_lidClose.GetAcItem();
  if (current->IsValid() && current->GetIndex() == index) return TRUE;
  MarkRapidResumeAction();
  return line == Line::Dc ? m_lidClose.WriteDcIndex(index) : m_lidClose.WriteAcIndex(index);
}

BOOL CLidCloseActionPowerSetting::WriteValue(Line line, UINT value) {
  if (IsRapidResumeOverride()) {
    UINT index = 0;
    if (!m_lidClose.FindIndexOfValue(value, &index)) return FALSE;
    return StorePostCarryAction(line, index);
  }
  const CIndexItem* current = line == Line::Dc ? m_lidClose.GetDcItem() : m_lidClose.GetAcItem();
  if (current->IsValid() && current->GetValue() == value) return TRUE;
  MarkRapidResumeAction();
  return line == Line::Dc ? m_lidClose.WriteDcValue(value) : m_lidClose.WriteAcValue(value);
}

BOOL CLidCloseActionPowerSetting::WriteDcIndex(UINT index) { return WriteIndex(Line::Dc, index); }
BOOL CLidCloseActionPowerSetting::WriteAcIndex(UINT index) { return WriteIndex(Line::Ac, index); }
BOOL CLidCloseActionPowerSetting::WriteDcValue(UINT value) { return WriteValue(Line::Dc, value); }
BOOL CLidCloseActionPowerSetting::WriteAcValue(UINT value) { return WriteValue(Line::Ac, value); }

void CLidCloseActionPowerSetting::SetPendingAc(UINT index) {
  m_pendingAc = index;
  m_lidClose.SetPendingAc(index);
}

void CLidCloseActionPowerSetting::SetPendingDc(UINT index) {
  m_pendingDc = index;
  m_lidClose.SetPendingDc(index);
}

void CLidCloseActionPowerSetting::ApplyPending() {
  WriteAcIndex(m_pendingAc);
  WriteDcIndex(m_pendingDc);
}

void CLidCloseActionPowerSetting::CopyPendingTo(CIndexPowerSetting& other) {
  other.SetPendingAc(m_pendingAc);
  other.SetPendingDc(m_pendingDc);
}

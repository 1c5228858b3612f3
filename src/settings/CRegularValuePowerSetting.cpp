#include "settings/CRegularValuePowerSetting.h"

#include "platform/GuidTextAndMarkers.h"
#include "settings/CInvalidValueItem.h"
#include "settings/CreateValueItem.h"
#include "settings/PowerSettingLibrary.h"

CRegularValuePowerSetting::CRegularValuePowerSetting(const CGuid& subgroup, const CGuid& setting, UINT kind)
    : m_scheme(NoGuid()), m_subgroup(subgroup), m_setting(setting), m_item(CreateValueItem(subgroup, setting, kind)) {}

BOOL CRegularValuePowerSetting::IsAvailable() { return IsSettingShown(m_subgroup, m_setting); }

BOOL CRegularValuePowerSetting::CheckAcAccess() { return CheckSettingAccess(ACCESS_AC_POWER_SETTING_INDEX, m_setting); }
BOOL CRegularValuePowerSetting::CheckDcAccess() { return CheckSettingAccess(ACCESS_DC_POWER_SETTING_INDEX, m_setting); }

CValueItem* CRegularValuePowerSetting::GetDcItem() {
  if (m_scheme == MissingSchemeGuid()) {
    m_item->SetValue(m_pendingDc);
    return m_item.get();
  }
  return m_item->ReadDc(m_scheme) ? m_item.get() : CInvalidValueItem::Shared();
}

CValueItem* CRegularValuePowerSetting::GetAcItem() {
  if (m_scheme == MissingSchemeGuid()) {
    m_item->SetValue(m_pendingAc);
    return m_item.get();
  }
  return m_item->ReadAc(m_scheme) ? m_item.get() : CInvalidValueItem::Shared();
}

BOOL CRegularValuePowerSetting::WriteDcValue(UINT value) {
  m_item->SetValue(value);
  return m_item->WriteDc(m_scheme);
}

BOOL CRegularValuePowerSetting::WriteAcValue(UINT value) {
  m_item->SetValue(value);
  return m_item->WriteAc(m_scheme);
}

void CRegularValuePowerSetting::ApplyPending() {
  WriteAcValue(m_pendingAc);
  WriteDcValue(m_pendingDc);
}

void CRegularValuePowerSetting::CopyPendingTo(CValuePowerSetting& other) {
  other.SetPendingAc(m_pendingAc);
  other.SetPendingDc(m_pendingDc);
}

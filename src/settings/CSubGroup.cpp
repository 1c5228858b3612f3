#include "settings/CSubGroup.h"

#include "platform/GuidTextAndMarkers.h"
#include "settings/CRegularValuePowerSetting.h"
#include "settings/PowerSettingLibrary.h"

namespace {
// The plain value item: the scheme's own number, unconverted.
constexpr UINT kPlainValueKind = 0;
}  // namespace

CSubGroup::CSubGroup(const GUID& subgroup) : m_scheme(NoGuid()), m_subgroup(subgroup) {}

CSubGroup::~CSubGroup() = default;

void CSubGroup::SetScheme(const CGuid& scheme) {
  m_scheme = scheme;
  for (INT_PTR i = 0; i < m_settings.GetSize(); ++i) m_settings[i]->SetScheme(scheme);
}

void CSubGroup::AddSettings(std::initializer_list<CPowerSetting*> settings) {
  for (CPowerSetting* setting : settings) m_settings.Add(setting);
}

BOOL CSubGroup::IsSubGroupAvailable() const {
  if (!m_settings.HasAvailableSetting()) return FALSE;
  DWORD attributes = 0;
  {
    const PowerSettingLibrary library;
    if (library.IsLoaded()) {
      attributes = library.Call<PFN_PowerReadSettingAttributes>("PowerReadSettingAttributes",
                                                                PowerGuidArg(m_subgroup), nullptr);
    }
  }
  return attributes != ATTRIBUTE_HIDE ? TRUE : FALSE;
}

BOOL CSubGroup::ReadPolicyValue(const GUID& setting, PowerLine line, UINT* value) const {
  CRegularValuePowerSetting reader(m_subgroup, CGuid(setting), kPlainValueKind);
  reader.SetScheme(m_scheme);
  const CValueItem* item = line == PowerLine::Ac ? reader.GetAcItem() : reader.GetDcItem();
  *value = item->GetValue();
  return item->IsValid();
}

BOOL CSubGroup::WritePolicyValue(const GUID& setting, PowerLine line, UINT value) const {
  CRegularValuePowerSetting writer(m_subgroup, CGuid(setting), kPlainValueKind);
  writer.SetScheme(m_scheme);
  return line == PowerLine::Ac ? writer.WriteAcValue(value) : writer.WriteDcValue(value);
}

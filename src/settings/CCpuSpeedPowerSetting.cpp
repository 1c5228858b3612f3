#include "settings/CCpuSpeedPowerSetting.h"

#include <utility>

#include "platform/GuidTextAndMarkers.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/CResourceIndexItem.h"
#include "settings/CreateCpuSpeedChanger.h"
#include "win_powrprof.h"

namespace {
constexpr UINT kFirstStepText = 341;
constexpr UINT kSteps = 4;
constexpr UINT kPlainValue = 0;
}  // namespace

CCpuSpeedPowerSetting::CCpuSpeedPowerSetting() : CCpuSpeedPowerSetting(CreateCpuSpeedChanger()) {}

CCpuSpeedPowerSetting::CCpuSpeedPowerSetting(std::unique_ptr<CCpuSpeedChanger> changer)
    : m_minimum(std::make_unique<CRegularValuePowerSetting>(CGuid(GUID_PROCESSOR_SETTINGS_SUBGROUP),
                                                            CGuid(GUID_PROCESSOR_THROTTLE_MINIMUM), kPlainValue)),
      m_maximum(std::make_unique<CRegularValuePowerSetting>(CGuid(GUID_PROCESSOR_SETTINGS_SUBGROUP),
                                                            CGuid(GUID_PROCESSOR_THROTTLE_MAXIMUM), kPlainValue)),
      m_scheme(NoGuid()),
      m_changer(std::move(changer)) {
  for (UINT i = 0; i < kSteps; ++i) m_items.Add(new CResourceIndexItem(kFirstStepText + i, i, i));
}

void CCpuSpeedPowerSetting::SetScheme(const CGuid& scheme) {
  m_scheme = scheme;
  m_minimum->SetScheme(scheme);
  m_maximum->SetScheme(scheme);
}

BOOL CCpuSpeedPowerSetting::IsAvailable() { return m_minimum->IsAvailable() && m_maximum->IsAvailable(); }
BOOL CCpuSpeedPowerSetting::CheckAcAccess() { return m_minimum->CheckAcAccess() && m_maximum->CheckAcAccess(); }
BOOL CCpuSpeedPowerSetting::CheckDcAccess() { return m_minimum->CheckDcAccess() && m_maximum->CheckDcAccess(); }

CIndexItem* CCpuSpeedPowerSetting::ItemOf(Side side) {
  // Each value setting's item is its own, so the number is taken before the
  // other setting is read.
  const auto read = [side](CRegularValuePowerSetting& setting) {
    return side == Side::Dc ? setting.GetDcItem() : setting.GetAcItem();
  };
  const CValueItem* minimum = read(*m_minimum);
  if (!minimum->IsValid()) return CInvalidIndexItem::Shared();
  const UINT minimumValue = minimum->GetValue();
  const CValueItem* maximum = read(*m_maximum);
  if (!maximum->IsValid()) return CInvalidIndexItem::Shared();
  const UINT step = m_changer->MinMaxToIndex(minimumValue, maximum->GetValue());
  return step < static_cast<UINT>(m_items.GetSize()) ? m_items[step] : CInvalidIndexItem::Shared();
}

CIndexItem* CCpuSpeedPowerSetting::GetDcItem() { return ItemOf(Side::Dc); }
CIndexItem* CCpuSpeedPowerSetting::GetAcItem() { return ItemOf(Side::Ac); }

BOOL CCpuSpeedPowerSetting::WriteIndex(Side side, UINT index) {
  UINT minimum = 0;
  UINT maximum = 0;
  if (!m_changer->IndexToMinMax(index, &minimum, &maximum)) return FALSE;
  const auto write = [side](CRegularValuePowerSetting& setting, UINT value) {
    return side == Side::Dc ? setting.WriteDcValue(value) : setting.WriteAcValue(value);
  };
  if (!write(*m_minimum, minimum)) return FALSE;
  return write(*m_maximum, maximum);
}

BOOL CCpuSpeedPowerSetting::WriteDcIndex(UINT index) { return WriteIndex(Side::Dc, index); }
BOOL CCpuSpeedPowerSetting::WriteAcIndex(UINT index) { return WriteIndex(Side::Ac, index); }

BOOL CCpuSpeedPowerSetting::FindIndexOfValue(UINT value, UINT* index) {
  return FindIndexOfValueIn(m_items, value, index);
}

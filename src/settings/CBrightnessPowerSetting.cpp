#include "settings/CBrightnessPowerSetting.h"

#include "platform/GuidTextAndMarkers.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/GetBrightnessChanger.h"
#include "win_powrprof.h"

namespace {
constexpr UINT kPlainValue = 0;
}  // namespace

CBrightnessPowerSetting::CBrightnessPowerSetting()
    : CBrightnessPowerSetting(CGuid(GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS)) {}

CBrightnessPowerSetting::CBrightnessPowerSetting(const CGuid& setting)
    : m_brightness(std::make_unique<CRegularValuePowerSetting>(CGuid(GUID_VIDEO_SUBGROUP), setting, kPlainValue)),
      m_scheme(NoGuid()),
      m_changer(GetBrightnessChanger()) {
  m_changer->FillItems(m_items);
}

void CBrightnessPowerSetting::SetScheme(const CGuid& scheme) {
  m_scheme = scheme;
  m_brightness->SetScheme(scheme);
}

CIndexItem* CBrightnessPowerSetting::ItemOfPercent(const CValueItem& percent) const {
  if (!percent.IsValid()) return CInvalidIndexItem::Shared();
  const UINT step = m_changer->PercentToStep(percent.GetValue());
  return IsStep(step) ? m_items[step] : CInvalidIndexItem::Shared();
}

CIndexItem* CBrightnessPowerSetting::GetDcItem() { return ItemOfPercent(*m_brightness->GetDcItem()); }
CIndexItem* CBrightnessPowerSetting::GetAcItem() { return ItemOfPercent(*m_brightness->GetAcItem()); }

// A step past the list is refused like any other index setting's: the
// changer would turn it into some real brightness and write that.
BOOL CBrightnessPowerSetting::WriteDcIndex(UINT step) {
  return IsStep(step) && m_brightness->WriteDcValue(m_changer->StepToPercent(step));
}
BOOL CBrightnessPowerSetting::WriteAcIndex(UINT step) {
  return IsStep(step) && m_brightness->WriteAcValue(m_changer->StepToPercent(step));
}

bool CBrightnessPowerSetting::IsStep(UINT step) const { return step < static_cast<UINT>(m_items.GetSize()); }

BOOL CBrightnessPowerSetting::FindIndexOfValue(UINT percent, UINT* step) {
  *step = m_changer->PercentToStep(percent);
  return TRUE;
}

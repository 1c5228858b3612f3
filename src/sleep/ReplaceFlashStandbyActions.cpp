#include "sleep/ReplaceFlashStandbyActions.h"

#include "platform/CGuidArray.h"
#include "platform/CRegistryOfVista.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdvancedSettings.h"
#include "sleep/RapidResumeKeys.h"

namespace {

constexpr UINT kHibernateAction = 2;

void ReplaceFlashStandbyAction(CIndexPowerSetting& setting) {
  if (setting.GetAcItem()->GetValue() == kRapidResumeLidAction) setting.WriteAcValue(kHibernateAction);
  if (setting.GetDcItem()->GetValue() == kRapidResumeLidAction) setting.WriteDcValue(kHibernateAction);
}

}  // namespace

void ReplaceFlashStandbyActions(const CGuid& scheme) {
  CAdvancedSettings settings(NoGuid());
  settings.SetScheme(scheme);
  CPowerButtonAndLid* buttons = settings.GetPowerButtonAndLid();
  CBattery* battery = settings.GetBattery();
  ReplaceFlashStandbyAction(buttons->m_sleepButton);
  ReplaceFlashStandbyAction(buttons->m_lidClose);
  ReplaceFlashStandbyAction(battery->m_criticalAction);
  if (settings.IsActiveScheme()) settings.Activate();
}

void ReplaceFlashStandbyActionsInAllSchemes() {
  CGuidArray schemes;
  CRegistryOfVista::GetInstance().EnumSchemes(schemes);
  for (INT_PTR i = 0; i < schemes.GetSize(); ++i) ReplaceFlashStandbyActions(*schemes.GetAt(i));
}

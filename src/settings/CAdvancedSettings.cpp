#include "settings/CAdvancedSettings.h"

#include "platform/GuidTextAndMarkers.h"
#include "settings/PowerSettingLibrary.h"
#include "settings/ReadActiveScheme.h"
#include "sleep/CRapidResumeConfig.h"

CAdvancedSettings::CAdvancedSettings(const CGuid& scheme) { SetScheme(scheme); }

CAdvancedSettings::~CAdvancedSettings() {
  m_additional.reset();
  m_hardDisk.reset();
  m_desktop.reset();
  m_sleep.reset();
  m_powerButtonAndLid.reset();
  m_processor.reset();
  m_display.reset();
  m_battery.reset();
  m_gfxPowerSettings.reset();
  m_nvidiaGpu.reset();
}

void CAdvancedSettings::SetScheme(const CGuid& scheme) {
  m_scheme = scheme;
  CSubGroup* const groups[] = {m_additional.get(), m_hardDisk.get(),          m_desktop.get(),
                               m_sleep.get(),      m_powerButtonAndLid.get(), m_processor.get(),
                               m_display.get(),    m_battery.get(),           m_gfxPowerSettings.get(),
                               m_nvidiaGpu.get()};
  for (CSubGroup* group : groups) {
    if (group != nullptr) group->SetScheme(m_scheme);
  }
}

template <class Group>
Group* CAdvancedSettings::Get(std::unique_ptr<Group>& group) {
  if (!group) {
    group = std::make_unique<Group>();
    group->SetScheme(m_scheme);
  }
  return group.get();
}

CAdditional* CAdvancedSettings::GetAdditional() { return Get(m_additional); }
CHardDisk* CAdvancedSettings::GetHardDisk() { return Get(m_hardDisk); }
CDesktop* CAdvancedSettings::GetDesktop() { return Get(m_desktop); }
CSleep* CAdvancedSettings::GetSleep() { return Get(m_sleep); }
CPowerButtonAndLid* CAdvancedSettings::GetPowerButtonAndLid() { return Get(m_powerButtonAndLid); }
CProcessor* CAdvancedSettings::GetProcessor() { return Get(m_processor); }
CDisplay* CAdvancedSettings::GetDisplay() { return Get(m_display); }
CBattery* CAdvancedSettings::GetBattery() { return Get(m_battery); }
CGfxPowerSettings* CAdvancedSettings::GetGfxPowerSettings() { return Get(m_gfxPowerSettings); }
CNVidiaGpu* CAdvancedSettings::GetNVidiaGpu() { return Get(m_nvidiaGpu); }

void CAdvancedSettings::LoadActiveScheme() { SetScheme(ReadActiveScheme()); }

void CAdvancedSettings::LoadRapidResumeScheme() {
  CString text;
  CRapidResumeConfig().ReadChangedPowerScheme(text);
  SetScheme(StringToGuid(text));
  GetPowerButtonAndLid()->m_lidClose.SetRapidResumeScheme();
}

BOOL CAdvancedSettings::Activate() {
  const PowerSettingLibrary library;
  if (!library.IsLoaded()) return TRUE;
  const DWORD code =
      library.Call<PFN_PowerSetActiveScheme>("PowerSetActiveScheme", HKEY{}, PowerGuidArg(m_scheme));
  return code == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CAdvancedSettings::IsActiveScheme() { return ReadActiveScheme() == m_scheme ? TRUE : FALSE; }

#include "batterylife/CTurnOffDisplay.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "batterylife/ReadEblOriginalScheme.h"
#include "batterylife/ReadSavedOriginal.h"
#include "control/RegistrySettings.h"
#include "platform/GuidTextAndMarkers.h"

namespace {

constexpr DWORD kBatteryTimeoutSeconds = 30;

}  // namespace

CTurnOffDisplay::CTurnOffDisplay() : m_settings(std::make_unique<CAdvancedSettings>(NoGuid())) {
  m_capable = m_settings->GetDisplay()->m_displayOffTimeout.IsAvailable();
  if (IsNLS()) m_capable = TRUE;
}

CTurnOffDisplay::~CTurnOffDisplay() = default;

BOOL CTurnOffDisplay::SaveOriginal() {
  m_settings->LoadActiveScheme();
  POWER_POLICY policy{};
  if (!m_settings->GetDisplay()->ReadPolicy(policy)) return FALSE;
  return WriteUserDword(kEblOriginalKey, GetValueName(), policy.user.VideoTimeoutDc);
}

BOOL CTurnOffDisplay::Apply() {
  if (!IsEnabled()) return TRUE;
  m_settings->LoadActiveScheme();
  CDisplay* display = m_settings->GetDisplay();
  POWER_POLICY policy{};
  if (!display->ReadPolicy(policy)) return FALSE;
  policy.user.VideoTimeoutDc = kBatteryTimeoutSeconds;
  if (!display->WritePolicy(policy)) return FALSE;
  return m_settings->Activate();
}

BOOL CTurnOffDisplay::Restore() {
  DWORD saved = 0;
  if (!ReadSavedOriginal(GetValueName(), &saved)) return FALSE;
  const CGuid scheme(ReadEblOriginalScheme());
  m_settings->SetScheme(scheme);
  CDisplay* display = m_settings->GetDisplay();
  POWER_POLICY policy{};
  if (!display->ReadPolicy(policy)) return FALSE;
  policy.user.VideoTimeoutDc = saved;
  if (!display->WritePolicy(policy)) return FALSE;
  const BOOL savedIsActive = m_settings->IsActiveScheme();
  m_settings->LoadActiveScheme();
  if (!savedIsActive) return TRUE;
  return m_settings->Activate();
}

#include "batterylife/CMinBrightness.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "batterylife/ReadEblOriginalScheme.h"
#include "batterylife/ReadSavedOriginal.h"
#include "control/CDynamicBrightnessControl.h"
#include "control/CKZTInfo.h"
#include "control/CreateBrightnessBackEnd.h"
#include "control/RegistrySettings.h"
#include "platform/GuidTextAndMarkers.h"

namespace {

constexpr WCHAR kSavedDc[] = u"MinimizeDisplayBrightnessDC";
constexpr WCHAR kSavedAc[] = u"MinimizeDisplayBrightnessAC";
// The kernel driver's capability bits that say it has brightness figures.
constexpr DWORD kBrightnessFigures = 0x1 | 0x8;

// Shared by every item object: status requests and switches may read it
// beside each other, so each access is whole.
std::atomic<DWORD> g_minimumLevel{0};

}  // namespace

CMinBrightness::CMinBrightness()
    : m_backEnd(CreateBrightnessBackEnd()), m_settings(std::make_unique<CAdvancedSettings>(NoGuid())) {
  m_capable = m_backEnd != nullptr && m_backEnd->GetLevelCount() != 0 ? TRUE : FALSE;
  m_level = g_minimumLevel.load();
  if (IsNLS()) m_capable = TRUE;
}

CMinBrightness::~CMinBrightness() = default;

CIndexPowerSetting* CMinBrightness::Brightness() { return &m_settings->GetDisplay()->m_brightness; }

BOOL CMinBrightness::IsEstimable() {
  return (CKZTInfo::GetInstance().GetCapabilities() & kBrightnessFigures) != 0 ? TRUE : FALSE;
}

DWORD CMinBrightness::GetSavedPower() {
  if (!IsEstimable()) return 0;
  DWORD present = 0;
  if (m_backEnd == nullptr || !m_backEnd->GetLevel(&present)) return 0;
  const DWORD target = m_level.load();
  if (target == present) return 0;
  const CKZTInfo& figures = CKZTInfo::GetInstance();
  if (target < present) return figures.GetBrightnessPowerDelta(target, present);
  return 0u - figures.GetBrightnessPowerDelta(present, target);
}

BOOL CMinBrightness::SaveOriginal() {
  m_settings->LoadActiveScheme();
  CIndexPowerSetting* brightness = Brightness();
  if (!WriteUserDword(kEblOriginalKey, kSavedDc, brightness->GetDcItem()->GetIndex())) return FALSE;
  return WriteUserDword(kEblOriginalKey, kSavedAc, brightness->GetAcItem()->GetIndex());
}

BOOL CMinBrightness::Apply() {
  if (!IsEnabled()) return TRUE;
  m_settings->LoadActiveScheme();
  CIndexPowerSetting* brightness = Brightness();
  const DWORD level = GetLevel();
  brightness->WriteDcIndex(level);
  brightness->WriteAcIndex(level);
  m_settings->Activate();
  CDynamicBrightnessControl::GetInstance()->SetBatteryStretch(1);
  return TRUE;
}

BOOL CMinBrightness::Restore() {
  CDynamicBrightnessControl::GetInstance()->SetBatteryStretch(0);
  DWORD ac = 0;
  DWORD dc = 0;
  if (!ReadSavedOriginal(kSavedAc, &ac) || !ReadSavedOriginal(kSavedDc, &dc)) return FALSE;
  m_settings->SetScheme(CGuid(ReadEblOriginalScheme()));
  CIndexPowerSetting* brightness = Brightness();
  brightness->WriteAcIndex(ac);
  brightness->WriteDcIndex(dc);
  if (m_settings->IsActiveScheme()) m_settings->Activate();
  return TRUE;
}

BOOL CMinBrightness::SetLevel(DWORD level) {
  if (!IsCapable()) return FALSE;
  g_minimumLevel = level;
  m_level = level;
  return WriteUserDword(kEblKey, kLevelValue, level);
}

DWORD CMinBrightness::GetLevel() {
  const DWORD level = ReadUserOrMachineDword(kEblKey, kLevelValue, g_minimumLevel.load());
  g_minimumLevel = level;
  return level;
}

void CMinBrightness::StoreLevel(DWORD level) { m_level = level; }

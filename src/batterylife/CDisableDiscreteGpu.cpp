#include "batterylife/CDisableDiscreteGpu.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "batterylife/ReadEblOriginalScheme.h"
#include "batterylife/ReadSavedOriginal.h"
#include "control/RegistrySettings.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CreateHybridGraphics.h"
#include "settings/ReadActiveScheme.h"

namespace {

constexpr WCHAR kSavedDc[] = u"DisableDiscreteGpuDC";
constexpr WCHAR kSavedAc[] = u"DisableDiscreteGpuAC";
constexpr WCHAR kDeepIdleDc[] = u"DeepIdleDC";
constexpr WCHAR kDeepIdleAc[] = u"DeepIdleAC";
constexpr WCHAR kChangedDc[] = u"IsChangedGpuDC";
constexpr WCHAR kChangedAc[] = u"IsChangedGpuAC";
constexpr DWORD kSaving = 1200;

DWORD ReadOriginal(LPCWSTR name) { return ReadUserOrMachineDword(kEblOriginalKey, name, 0); }
BOOL WriteOriginal(LPCWSTR name, DWORD value) { return WriteUserDword(kEblOriginalKey, name, value); }

}  // namespace

CDisableDiscreteGpu::CDisableDiscreteGpu() : CDisableDiscreteGpu(CreateHybridGraphics()) {}

CDisableDiscreteGpu::CDisableDiscreteGpu(std::unique_ptr<CNVIDIAHybridGraphics> model)
    : m_settings(std::make_unique<CAdvancedSettings>(NoGuid())), m_model(std::move(model)) {
  m_capable = m_model != nullptr && m_model->IsCapable() ? TRUE : FALSE;
  if (IsNLS()) m_capable = TRUE;
}

CDisableDiscreteGpu::~CDisableDiscreteGpu() = default;

DWORD CDisableDiscreteGpu::GetSavedPower() { return IsEstimable() ? kSaving : 0; }

CNVidiaGpu* CDisableDiscreteGpu::BindActive() {
  m_settings->LoadActiveScheme();
  return m_settings->GetNVidiaGpu();
}

BOOL CDisableDiscreteGpu::SaveOriginal() {
  CNVidiaGpu* gpu = BindActive();
  if (!WriteOriginal(kSavedDc, gpu->m_hybridGraphics.GetDcItem()->GetIndex())) return FALSE;
  if (!WriteOriginal(kSavedAc, gpu->m_hybridGraphics.GetAcItem()->GetIndex())) return FALSE;
  if (!WriteOriginal(kDeepIdleDc, gpu->m_deepIdle.GetDcItem()->GetValue())) return FALSE;
  if (!WriteOriginal(kDeepIdleAc, gpu->m_deepIdle.GetAcItem()->GetValue())) return FALSE;
  // The switchable-graphics feature restores a setting it changed itself;
  // this item restores only what it found untouched.
  const BOOL changedByFeature = m_model != nullptr ? m_model->IsSchemeChanged(ReadActiveScheme().ToString()) : FALSE;
  if (!changedByFeature) {
    WriteOriginal(kChangedDc, 1);
    WriteOriginal(kChangedAc, 1);
  }
  return TRUE;
}

BOOL CDisableDiscreteGpu::Apply() {
  if (!IsEnabled()) return TRUE;
  CNVidiaGpu* gpu = BindActive();
  gpu->m_hybridGraphics.WriteDcIndex(0);
  gpu->m_hybridGraphics.WriteAcIndex(0);
  gpu->m_deepIdle.WriteAcValue(0);
  gpu->m_deepIdle.WriteDcValue(0);
  m_settings->Activate();
  return TRUE;
}

BOOL CDisableDiscreteGpu::Restore() {
  DWORD deepIdleAc = 0;
  DWORD deepIdleDc = 0;
  if (!ReadSavedOriginal(kDeepIdleAc, &deepIdleAc) || !ReadSavedOriginal(kDeepIdleDc, &deepIdleDc)) return FALSE;
  DWORD savedAc = 0;
  DWORD savedDc = 0;
  const bool restoreAc = ReadOriginal(kChangedAc) != 0 && ReadSavedOriginal(kSavedAc, &savedAc);
  const bool restoreDc = ReadOriginal(kChangedDc) != 0 && ReadSavedOriginal(kSavedDc, &savedDc);
  m_settings->SetScheme(CGuid(ReadEblOriginalScheme()));
  CNVidiaGpu* gpu = m_settings->GetNVidiaGpu();
  if (restoreAc) gpu->m_hybridGraphics.WriteAcIndex(savedAc);
  if (restoreDc) gpu->m_hybridGraphics.WriteDcIndex(savedDc);
  gpu->m_deepIdle.WriteAcValue(deepIdleAc);
  gpu->m_deepIdle.WriteDcValue(deepIdleDc);
  WriteOriginal(kChangedDc, 0);
  WriteOriginal(kChangedAc, 0);
  if (m_settings->IsActiveScheme()) m_settings->Activate();
  return TRUE;
}

BOOL CDisableDiscreteGpu::IsGpuChangedForScheme(LPCWSTR schemeText) {
  if (CGuid(ReadEblOriginalScheme()).ToString().Compare(schemeText) != 0) return FALSE;
  return ReadOriginal(kChangedAc) != 0 || ReadOriginal(kChangedDc) != 0 ? TRUE : FALSE;
}

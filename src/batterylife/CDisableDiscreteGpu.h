// Battery-life item: turns the NVIDIA discrete GPU and its deep idle off in
// the active scheme, and tells the hybrid-graphics model whether it did so.
#pragma once
#include <memory>

#include "batterylife/CExtremeBatteryLifeItem.h"
#include "settings/CAdvancedSettings.h"
#include "settings/CNVIDIAHybridGraphics.h"

class CDisableDiscreteGpu : public CExtremeBatteryLifeItem {
 public:
  // Capable when the hybrid-graphics model finds the feature, or under the NLS switch.
  CDisableDiscreteGpu();
  // Tests hand in the model; null counts as a machine without the feature.
  explicit CDisableDiscreteGpu(std::unique_ptr<CNVIDIAHybridGraphics> model);
  ~CDisableDiscreteGpu() override;

  BOOL IsCapable() override { return m_capable; }
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  // Puts back the deep idle and the GPU sides this item changed; fails,
  // writing nothing, when nothing was saved.
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"DisableDiscreteGpu"; }

  // TRUE when the scheme the mode recorded is this one (upper-case text
  // without braces, compared case-sensitively) and this item changed its
  // hybrid-graphics setting.
  static BOOL IsGpuChangedForScheme(LPCWSTR schemeText);

 private:
  CNVidiaGpu* BindActive();

  BOOL m_capable = FALSE;
  std::unique_ptr<CAdvancedSettings> m_settings;
  std::unique_ptr<CNVIDIAHybridGraphics> m_model;
};

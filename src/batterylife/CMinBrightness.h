// Battery-life item: sets the active scheme's brightness to the chosen
// minimum step for both power sources and tells the dynamic-brightness
// service that battery stretch is on. The status request reads and stores
// the minimum level through the item too.
#pragma once
#include <atomic>
#include <memory>

#include "batterylife/CExtremeBatteryLifeItem.h"
#include "control/CZoltBrightness.h"
#include "settings/CAdvancedSettings.h"

class CMinBrightness : public CExtremeBatteryLifeItem {
 public:
  static constexpr WCHAR kLevelValue[] = u"MinimizeDisplayBrightnessLevel";

  // Capable when the brightness back-end has levels, or under the NLS switch.
  CMinBrightness();
  ~CMinBrightness() override;

  BOOL IsCapable() override { return m_capable; }
  // The kernel driver's capability flags, as the display group last read them, carry brightness figures.
  BOOL IsEstimable() override;
  // Negative (in 32-bit form) when the minimum level lies above the present one.
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  // Ends battery stretch and writes the saved steps into the recorded scheme;
  // fails, writing no step, when the steps were not saved.
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"MinimizeDisplayBrightness"; }

  // Not capable: 0 and nothing changes. Otherwise the level becomes the
  // process-wide minimum, the item's own, and the registry's.
  virtual BOOL SetLevel(DWORD level);
  // The registry's level (the process-wide minimum when it has none), kept as
  // the process-wide minimum; the item's own level is left alone.
  virtual DWORD GetLevel();
  // The level the saving estimate compares with the present one.
  virtual void StoreLevel(DWORD level);

 private:
  CIndexPowerSetting* Brightness();

  BOOL m_capable = FALSE;
  std::unique_ptr<CZoltBrightness> m_backEnd;
  std::unique_ptr<CAdvancedSettings> m_settings;
  std::atomic<DWORD> m_level{0};
};

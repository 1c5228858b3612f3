// Battery-life item: turns the display off after 30 seconds on battery.
#pragma once
#include <memory>

#include "batterylife/CExtremeBatteryLifeItem.h"
#include "settings/CAdvancedSettings.h"

class CTurnOffDisplay : public CExtremeBatteryLifeItem {
 public:
  // Capable when the display-off time-out is offered, or under the NLS switch.
  CTurnOffDisplay();
  ~CTurnOffDisplay() override;

  BOOL IsCapable() override { return m_capable; }
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override { return 0; }
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  // Writes the saved time into the scheme the mode recorded; activates it
  // only when it is still the running one. Nothing saved: fails, writing nothing.
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"TurnoffDisplay"; }

 private:
  BOOL m_capable = FALSE;
  std::unique_ptr<CAdvancedSettings> m_settings;
};

// Battery-life item: switches the display to the lowest of 60, 50 and 40 Hz
// that its current mode offers. It is never capable, so the mode never
// changes the rate; its save and estimate still work.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CMinRefreshRate : public CExtremeBatteryLifeItem {
 public:
  BOOL IsCapable() override { return FALSE; }
  // The kernel driver carries refresh-rate figures.
  BOOL IsEstimable() override;
  DWORD GetSavedPower() override;
  // Fails, writing nothing, when the current rate cannot be read.
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  // A saved code that names none of the three rates (or none saved) restores nothing.
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"MinimizeRefreshRate"; }
};

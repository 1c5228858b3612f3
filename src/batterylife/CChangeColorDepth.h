// Battery-life item: switches the primary display to 16 bits per pixel.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CChangeColorDepth : public CExtremeBatteryLifeItem {
 public:
  // Capable when the current display mode can be read, or under the NLS switch.
  BOOL IsCapable() override;
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  // No saved depth restores nothing and fails; a refused change is tried
  // eleven times, a second apart.
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"ChangeColorDepth"; }

 protected:
  DWORD GetResultDefault() const override { return 1; }
};

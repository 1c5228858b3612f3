// The UWB radio item: the radio switched off at every switch-on, whatever the status says.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CUWBRadios : public CExtremeBatteryLifeItem {
 public:
  BOOL IsCapable() override;
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"UWBRadios"; }
};

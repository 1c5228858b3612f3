// The wireless-WAN radio item: the radio off while the mode is on.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CDisableWirelessWanRadios : public CExtremeBatteryLifeItem {
 public:
  BOOL IsCapable() override;
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"DisableWirelessWanRadios"; }
};

// The sidebar item: hides the desktop sidebar window and shows it again if
// it was shown. Its original: whether the window was visible.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CHideSidebar : public CExtremeBatteryLifeItem {
 public:
  BOOL IsCapable() override;
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"HideSidebar"; }
};

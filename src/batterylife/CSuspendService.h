// Battery-life item: asks the dynamic-brightness service to suspend the
// background services while the mode is on. Nothing is saved; the service
// is told to resume at switch-off.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CSuspendService : public CExtremeBatteryLifeItem {
 public:
  BOOL IsCapable() override { return TRUE; }
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override { return IsEstimable() ? 100 : 0; }
  BOOL SaveOriginal() override { return TRUE; }
  // Both report success also when the service is missing or refuses.
  BOOL Apply() override;
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"SuspendBackgroundService"; }
};

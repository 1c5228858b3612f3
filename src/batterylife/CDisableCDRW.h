// The battery-life item that switches the optical drive off while the mode
// is on and puts back the drive's power state at switch-off.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CDisableCDRW : public CExtremeBatteryLifeItem {
 public:
  // Decides once whether the drive can be switched off; not asked again
  // while the process runs.
  CDisableCDRW();

  BOOL IsCapable() override;
  // The kernel driver reports optical-drive figures.
  BOOL IsEstimable() override;
  // 0 when the drive is off already.
  DWORD GetSavedPower() override;
  // FALSE, nothing saved, when the kernel driver cannot tell the drive's state.
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  // FALSE, changing nothing, when no power state was saved; otherwise TRUE
  // whatever the drive made of the change.
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"DisableCDRW"; }

 private:
  DWORD m_capable = 0;
};

// The battery-life item that sets the active scheme's processor speed to its
// lowest step for both power sources while the mode is on, and puts the
// previous steps back into the scheme that was active at switch-on.
#pragma once
#include <memory>
#include <optional>

#include "batterylife/CExtremeBatteryLifeItem.h"
#include "settings/CAdvancedSettings.h"

class CChangeCPUSpeed : public CExtremeBatteryLifeItem {
 public:
  // Tests the processor settings' availability once.
  CChangeCPUSpeed();
  ~CChangeCPUSpeed() override;

  BOOL IsCapable() override;
  BOOL IsEstimable() override { return TRUE; }
  // By the processor-speed state when the kernel driver reports it, else by
  // the active scheme's step for the present power source.
  DWORD GetSavedPower() override;
  // FALSE when either step of the active scheme cannot be read.
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  // FALSE, writing nothing, when the steps were not saved.
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"ChangeCPUSpeed"; }

  // 0 to 3, from the active scheme's processor step and graphics power plan
  // and the kernel driver's turbo flag.
  DWORD GetCurrentCPUSpeedState();

  static constexpr UINT kLowestStep = 3;

 private:
  // The bound scheme's step for the present power source; none when it
  // cannot be read.
  std::optional<UINT> StepOfPowerSource();

  DWORD m_capable = 0;
  std::unique_ptr<CAdvancedSettings> m_settings;
};

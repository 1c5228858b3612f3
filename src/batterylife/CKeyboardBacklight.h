// The keyboard-backlight item: the backlight off while the mode is on, the
// saved level (0 off, 1, 2) set again at switch-off. It talks to the
// firmware-interface library through a wrapper of its own.
#pragma once
#include <memory>

#include "batterylife/CExtremeBatteryLifeItem.h"
#include "control/CZoltCtrl.h"
#include "platform/CZoltExtDllQkpwr.h"

class CKeyboardBacklight : public CExtremeBatteryLifeItem {
 public:
  CKeyboardBacklight();
  ~CKeyboardBacklight() override;

  BOOL IsCapable() override;
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  // Both report success whatever the firmware answers: the backlight is
  // left as it is then, and the next switch-off tries again.
  BOOL Apply() override;
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"KeyboardBacklight"; }

 private:
  void SetLevel(BYTE level);

  // Used only for its install directory; built before the wrapper, which needs it.
  CZoltCtrl m_controller;
  std::unique_ptr<CZoltExtDllQkpwr> m_library;
};

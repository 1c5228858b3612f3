// The battery-life item that mutes the default audio output device while the
// mode is on and puts its mute state back at switch-off.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CMuteAudio : public CExtremeBatteryLifeItem {
 public:
  // Asks Core Audio at each call.
  BOOL IsCapable() override;
  // The kernel driver reports an audio figure.
  BOOL IsEstimable() override;
  // Nothing more to save once the device is muted.
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  // FALSE, sending nothing, when no mute state was saved.
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"MuteAudio"; }
};

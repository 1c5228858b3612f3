// The display's adaptive brightness: turns a brightness percentage into the
// percentage the display shows under the ambient light.
//
// This platform offers no sensor interface, so no ambient-light sensor is
// ever chosen and every percentage passes unchanged.
#pragma once
#include "windows.h"

class CAdaptiveBrightness {
 public:
  // Made on first use, also when first uses arrive in parallel.
  static CAdaptiveBrightness& Instance();

  CAdaptiveBrightness(const CAdaptiveBrightness&) = delete;
  CAdaptiveBrightness& operator=(const CAdaptiveBrightness&) = delete;
  virtual ~CAdaptiveBrightness();

  // The level unchanged whenever no adjustment applies.
  UINT AdjustLevel(UINT level) const;

 private:
  CAdaptiveBrightness();
  void FindAmbientLightSensor();

  DWORD m_found = 0;
};

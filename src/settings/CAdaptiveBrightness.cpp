#include "settings/CAdaptiveBrightness.h"

CAdaptiveBrightness& CAdaptiveBrightness::Instance() {
  static CAdaptiveBrightness instance;
  return instance;
}

CAdaptiveBrightness::CAdaptiveBrightness() { FindAmbientLightSensor(); }

CAdaptiveBrightness::~CAdaptiveBrightness() = default;

// Without a sensor interface there is no sensor to choose: the found flag stays 0.
void CAdaptiveBrightness::FindAmbientLightSensor() { m_found = 0; }

UINT CAdaptiveBrightness::AdjustLevel(UINT level) const { return level; }

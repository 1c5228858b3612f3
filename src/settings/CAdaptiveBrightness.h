// The display's adaptive brightness: turns a brightness percentage into the
// percentage the display shows under the ambient light, from the first
// ambient-light sensor built into the computer and the light-response curve
// (the registry's, else the sensor's). The calling thread must have COM
// initialized; nothing here initializes it.
#pragma once
#include <vector>

#include "atl_comcli.h"
#include "win_sensors.h"
#include "windows.h"

class CAdaptiveBrightness {
 public:
  // Made on first use, also when first uses arrive in parallel; the sensor is
  // chosen then, once.
  static CAdaptiveBrightness& Instance();
  // Chooses the sensor; Instance builds the process's one object, tests build their own.
  CAdaptiveBrightness();

  CAdaptiveBrightness(const CAdaptiveBrightness&) = delete;
  CAdaptiveBrightness& operator=(const CAdaptiveBrightness&) = delete;
  virtual ~CAdaptiveBrightness();

  // The level unchanged whenever no adjustment applies: no sensor, adaptive
  // brightness off for the present power source, no reading or no curve.
  UINT AdjustLevel(UINT level) const;

 private:
  void FindAmbientLightSensor();
  static BOOL IsAdaptiveBrightnessOn();
  BOOL GetCurvePercent(UINT& percent) const;
  // The registry's curve, pair by pair; TRUE once the value was read as
  // binary data, also when it holds no whole pair.
  static BOOL ReadALRPoints(std::vector<UINT>& thresholds, std::vector<UINT>& percentages);
  // The sensor's curve; empty when it cannot be read.
  void ReadSensorCurve(std::vector<UINT>& thresholds, std::vector<UINT>& percentages) const;

  DWORD m_found = 0;
  CComPtr<ISensor> m_sensor;
};

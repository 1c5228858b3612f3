// The estimate of the battery time the Extreme Battery Life mode adds. The
// battery figures it works from are recorded in the registry
// (RemainingTimeForCalc, WattageForCalc), so any process reads the last ones.
#pragma once
#include "windows.h"

class CZoltBatteryTotal;

class CIncreaseTimeCalculator {
 public:
  CIncreaseTimeCalculator() = default;
  CIncreaseTimeCalculator(const CIncreaseTimeCalculator&) = delete;
  CIncreaseTimeCalculator& operator=(const CIncreaseTimeCalculator&) = delete;
  virtual ~CIncreaseTimeCalculator() = default;

  // Records the remaining time and discharge power of the first discharging
  // battery, or zeros when neither discharges.
  void Record(CZoltBatteryTotal* total);
  // TRUE when battery 1 or 2 discharges and its figures were recorded.
  BOOL RecordBattery(CZoltBatteryTotal* total, int index);
  // Minutes the recorded remaining time grows by when the discharge power
  // falls by saving; 0 when the saving is not below the recorded power.
  LONGLONG Calculate(LONG saving);
};

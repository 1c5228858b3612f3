// The dual-mode battery's automatic setting of one battery: its "Automatic"
// bits, of which this system only reads the value.
#pragma once
#include "afx.h"

class CZoltBattery;

class CDualModeBatteryAutomaticMode {
 public:
  static constexpr DWORD kDefaultAutomatic = 7;

  explicit CDualModeBatteryAutomaticMode(CZoltBattery* battery) : m_battery(battery) {}
  virtual ~CDualModeBatteryAutomaticMode() = default;

  DWORD GetAutomaticMode() const;

 private:
  CZoltBattery* m_battery;  // not owned
};

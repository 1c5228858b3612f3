#include "batterylife/CIncreaseTimeCalculator.h"

#include "battery/BatteryRecords.h"
#include "battery/CZoltBatteryTotal.h"
#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"

using battery::Status;

void CIncreaseTimeCalculator::Record(CZoltBatteryTotal* total) {
  if (total != nullptr) {
    total->Update();
    if (RecordBattery(total, 1) || RecordBattery(total, 2)) return;
  }
  WriteUserDword(kEblKey, kEblRemainingTimeForCalc, 0);
  WriteUserDword(kEblKey, kEblWattageForCalc, 0);
}

BOOL CIncreaseTimeCalculator::RecordBattery(CZoltBatteryTotal* total, int index) {
  battery::StatusRecord status;
  if (!total->GetBatteryStatus(index, status.Data())) return FALSE;
  const LONG rate = static_cast<LONG>(status.Dword<Status::kCurrent>());
  if (status.Dword<Status::kTimeValid>() == 0 || status.Dword<Status::kCurrentValid>() == 0 ||
      status.Dword<Status::kVoltageValid>() == 0 || rate >= 0) {
    return FALSE;
  }
  const DWORD magnitude = 0u - static_cast<DWORD>(rate);
  const DWORD wattage = magnitude * (status.Dword<Status::kVoltage>() / 10) / 100;
  WriteUserDword(kEblKey, kEblRemainingTimeForCalc, status.Dword<Status::kTime>());
  WriteUserDword(kEblKey, kEblWattageForCalc, wattage);
  return TRUE;
}

LONGLONG CIncreaseTimeCalculator::Calculate(LONG saving) {
  const LONG remaining = static_cast<LONG>(ReadUserOrMachineDword(kEblKey, kEblRemainingTimeForCalc, 0));
  const LONG wattage = static_cast<LONG>(ReadUserOrMachineDword(kEblKey, kEblWattageForCalc, 0));
  const double left = static_cast<double>(wattage) - static_cast<double>(saving);
  // At or above the whole discharge power the formula has no meaning, and a
  // negative saving or remaining time adds no time.
  if (left <= 0) return 0;
  const double added = static_cast<double>(remaining) * static_cast<double>(saving) / left + 0.5;
  return added > 0 ? static_cast<LONGLONG>(added) : 0;
}

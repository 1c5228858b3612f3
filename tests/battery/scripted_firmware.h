// A firmware-interface library whose battery exports answer records a test
// writes, so that a battery object can be fed any field it reads.
#pragma once
#include <array>
#include <memory>

#include "battery/BatteryRecords.h"
#include "platform/CZoltExtDllQkpwr.h"

namespace scripted_firmware {

inline constexpr char16_t kDir[] = u"C:\\Scripted";

struct Battery {
  DWORD installed = 1;  // what SM_IsSmartBatteryInstalled answers
  DWORD status = 0;     // of SM_GetSmartBatteryStatusEx; the records are copied only on 0
  battery::StatusRecord record;
  battery::ExtendedRecord extended;
  // +0 of the charge-control gets (each answers status 0).
  DWORD startCapable = 0;
  DWORD stopCapable = 0;
  DWORD inhibitCapable = 0;
  DWORD dischargeCapable = 0;
  DWORD dischargeState = 0;
  unsigned inhibitGets = 0;
};

// Battery 1 and 2 (index 0 unused); reset by Install.
std::array<Battery, 3>& Batteries();

// Registers the library in kDir and answers a loaded wrapper of it.
std::unique_ptr<CZoltExtDllQkpwr> Install();

}  // namespace scripted_firmware

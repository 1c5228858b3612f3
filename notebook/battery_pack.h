// The notebook's power source: line power and its two battery bays. The
// batteries follow the platform's clock when it runs in virtual time (their
// charge moves at each look), and AdvanceBatteries moves them by hand. The
// machine's power status (GetSystemPowerStatus) follows them.
#pragma once
#include <array>
#include <functional>

#include "simulated_battery.h"

namespace notebook {

inline constexpr char16_t kGaugeResetEventName[] = u"ZoltActivateBatteryGaugeResetEvent";

struct BatteryPackConfig {
  bool linePower = true;
  std::array<BatteryConfig, 2> batteries = {BatteryConfig{}, BatteryConfig{.present = false}};
};

// Installs the batteries and their state keys ("battery.*", "battery1.*", "battery2.*").
void InstallBatteryPack(const BatteryPackConfig& config);

// Runs body on battery 1 or 2 under the pack's lock, after the time that
// passed since the last look. False (body not run) for another index or when
// the bay is empty. powersNotebook: the battery is the one the notebook runs on.
struct BatteryInBay {
  SimulatedBattery& battery;
  bool linePower;
  bool powersNotebook;
};
bool WithBattery(DWORD index, const std::function<void(BatteryInBay&)>& body);

// Lets the seconds pass on the batteries: charging, discharging, thresholds.
void AdvanceBatteries(double seconds);

// The product's other process signals this event while it resets a battery's gauge.
void SetGaugeReset(bool on);

}  // namespace notebook

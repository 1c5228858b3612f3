// The battery gauge reset of the product's background process: while it runs,
// its event "ZoltActivateBatteryGaugeResetEvent" is signalled, and the driver
// then starts no forced discharge, which would spoil the reset.
#pragma once

namespace notebook {

inline constexpr char16_t kGaugeResetEventName[] = u"ZoltActivateBatteryGaugeResetEvent";

// The background process's own reference to the event (manual reset, not
// signalled), and the state key "bkgnd.gauge_reset".
void InstallGaugeReset();

// False when the event is not there.
bool SetGaugeResetRunning(bool running);
bool IsGaugeResetRunning();

}  // namespace notebook

// How a simulated battery's forced discharge ends: the firmware brings a
// battery above its stop threshold down to it and no further.
#include <gtest/gtest.h>

#include "notebook/simulated_battery.h"

namespace {

using notebook::BatteryActivity;
using notebook::SimulatedBattery;

// 46000 mWh full, 36800 held (80 %), 12000 mW while discharging.
SimulatedBattery Battery(DWORD stopThreshold) {
  SimulatedBattery battery{notebook::BatteryConfig{}};
  battery.SetStopThreshold(stopThreshold);
  battery.SetForcedDischarge(true);
  return battery;
}

TEST(ForcedDischarge, FromAboveTheStopThresholdItEndsThere) {
  SimulatedBattery battery = Battery(50);
  // 13800 mWh down to 23000 at 12000 mW.
  EXPECT_DOUBLE_EQ(battery.SecondsToChange(true, false), 4140.0);
  battery.PassTime(3600, true, false);
  EXPECT_TRUE(battery.ForcedDischarge());
  EXPECT_EQ(battery.Charge(), 24800u);

  battery.PassTime(3600, true, false);
  EXPECT_FALSE(battery.ForcedDischarge());
  EXPECT_EQ(battery.Charge(), 23000u);
  // Held at the stop threshold on line power.
  EXPECT_EQ(battery.Activity(true, false), BatteryActivity::Idle);
}

TEST(ForcedDischarge, OtherwiseItRunsOn) {
  struct Case {
    const char* what;
    DWORD stop;
    DWORD startCharge;
    bool linePower;
    DWORD expectedCharge;
  };
  const Case cases[] = {
      {"no stop threshold", 0, 36800, true, 12800},
      {"starting at the stop threshold", 50, 23000, true, 0},
      // On battery power the notebook's own load goes on past the threshold.
      {"on battery power", 50, 36800, false, 12800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedBattery battery = Battery(c.stop);
    battery.SetCharge(c.startCharge);
    battery.PassTime(2 * 3600, c.linePower, true);
    EXPECT_EQ(battery.Charge(), c.expectedCharge);
    EXPECT_TRUE(battery.ForcedDischarge());
  }
}

}  // namespace

// The notebook's ambient-light sensor, seen through the platform's sensor
// manager: its connection, its light level (state key "light.lux") and the
// light-response curve it carries.
#pragma once
#include <utility>
#include <vector>

#include "win_types.h"

namespace notebook {

struct LightSensorConfig {
  bool installed = false;
  // 0: built into the computer; otherwise attached or external.
  DWORD connectionType = 0;
  DWORD lux = 300;
  // Points of lux then percentage; none: the sensor carries no curve.
  std::vector<std::pair<DWORD, DWORD>> curve = {{0, 50}, {100, 80}, {1000, 100}};
};

void InstallLightSensor(const LightSensorConfig& config);

// The points as the sensor's curve property holds them: little-endian 32-bit numbers.
std::vector<BYTE> CurveBytes(const std::vector<std::pair<DWORD, DWORD>>& points);

}  // namespace notebook

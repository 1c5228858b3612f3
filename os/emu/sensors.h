// The sensor area's plug-in point and test face: the sensors the machine has.
#pragma once
#include <optional>
#include <vector>

#include "win_sensors.h"

namespace emu::sensors {

struct Sensor {
  GUID type = SENSOR_TYPE_AMBIENT_LIGHT;
  DWORD connectionType = SENSOR_CONNECTION_TYPE_PC_INTEGRATED;
  // False: the connection-type property cannot be read.
  bool connectionReadable = true;
  float lux = 0;
  // False: the sensor gives no data report.
  bool reports = true;
  // The light-response-curve bytes; none: the sensor lacks the property.
  std::optional<std::vector<BYTE>> curve;
};

// In the order the manager lists them; none after a reset. Changes reach
// sensor objects already handed out.
void AddSensor(const Sensor& sensor);
void SetLux(size_t index, float lux);
// The sensor manager's class cannot be created (no sensor platform).
void RemoveSensorManager();

}  // namespace emu::sensors

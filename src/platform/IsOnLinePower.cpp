#include "platform/IsOnLinePower.h"

bool IsOnLinePower() {
  SYSTEM_POWER_STATUS status = {};
  if (GetSystemPowerStatus(&status) == FALSE) return true;
  return status.ACLineStatus != 0;
}

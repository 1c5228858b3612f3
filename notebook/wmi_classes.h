// The notebook's WMI classes: in "root\cimv2" the optical drives
// (Win32_CDROMDrive) and the devices on the IDE and SCSI controllers
// (Win32_IDEControllerDevice, Win32_SCSIControllerDevice), as the drives are
// now; in "root\wmi" the panel's brightness (WmiMonitorBrightness and
// WmiMonitorBrightnessMethods), which is the firmware's brightness level seen
// as a percentage of the panel's level table.
#pragma once
#include <vector>

#include "firmware_library.h"
#include "win_types.h"

namespace notebook {

struct WmiBrightnessConfig {
  bool present = true;
  // The panel's levels in percent, as WMI lists them; the default is one
  // level per firmware step, the LCD driver's table.
  std::vector<BYTE> levels = {5, 15, 25, 40, 55, 70, 85, 100};
};

void InstallStorageWmiClasses();
// Without the firmware's brightness control the panel keeps its own level,
// the state key "wmi.brightness" (the current percentage).
void InstallBrightnessWmiClasses(const WmiBrightnessConfig& config, const FirmwareConfig& firmware);

}  // namespace notebook

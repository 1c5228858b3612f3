// The notebook's optical drives: each a logical drive with its device
// "\\.\D:" (answering the CD-ROM configuration request with its profiles), a
// CD-ROM device node, and a place on an IDE or SCSI controller, which the
// WMI classes of "root\cimv2" report. Switching the drives' power off (the
// kernel driver, the DBC service) or ejecting one takes it away; switching
// the power on brings every drive back.
#pragma once
#include <string>
#include <vector>

#include "win_types.h"

namespace notebook {

enum class DriveController { Ide, Scsi, None };

struct OpticalDrive {
  char16_t letter = u'D';
  // The plug-and-play device id; its leading bus name need not match the controller.
  std::u16string instanceId = u"IDE\\CDROMZOLT_DVD-RW_DS8A8SH\\5&2A8C1B3&0&1.0.0";
  DriveController controller = DriveController::Ide;
  // A drive in the swappable bay is a removable device node.
  bool bay = true;
  // The profiles the drive lists (0x08 CD-ROM, 0x10 DVD-ROM, 0x11-0x16 and
  // 0x1A/0x1B writers), in the order it lists them.
  std::vector<WORD> profiles = {0x10, 0x08, 0x11, 0x12, 0x1A};
  bool mediumLoaded = false;
  // The name WMI reports; "Drive" is null when the drive has no letter there.
  bool driveLetterInWmi = true;
};

struct OpticalDrivesConfig {
  std::vector<OpticalDrive> drives = {OpticalDrive{}};
  // Other devices on the controllers, as WMI lists them beside the drives.
  std::vector<std::u16string> otherIdeDevices = {u"IDE\\DISKZOLT_SSD_256GB\\5&1A2B3C4&0&0.0.0"};
  std::vector<std::u16string> otherScsiDevices;
};

// A drive as it is now: present unless switched off or ejected.
struct OpticalDriveState {
  OpticalDrive drive;
  bool present = true;
};

// Registers the drives (devices, nodes, letters) and the state keys
// "optical.powered" and "optical.medium_<letter>".
void InstallOpticalDrives(const OpticalDrivesConfig& config);

std::vector<OpticalDriveState> CurrentOpticalDrives();
OpticalDrivesConfig InstalledOpticalDrivesConfig();
// True when some drive is present.
bool OpticalDrivesPowered();
// Off takes every drive away; on brings every drive back.
void SetOpticalDrivesPowered(bool on);
void SetOpticalMedium(char16_t letter, bool loaded);

}  // namespace notebook

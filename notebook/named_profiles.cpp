#include "named_profiles.h"

#include <stdexcept>

namespace notebook {
namespace {

// A fixed DVD drive on the SCSI controller with a disc in it: no drive bay.
Profile FixedOpticalProfile() {
  Profile p;
  OpticalDrive drive;
  drive.instanceId = u"SCSI\\CDROM&VEN_ZOLT&PROD_DVD-ROM_DS4A\\4&1C2D3E4F&0&000100";
  drive.controller = DriveController::Scsi;
  drive.bay = false;
  drive.profiles = {0x10, 0x08};
  drive.mediumLoaded = true;
  p.opticalDrives.drives = {drive};
  return p;
}

}  // namespace

const std::vector<NamedProfile>& NamedProfiles() {
  static const std::vector<NamedProfile> profiles = {
      {"default", "a 64-bit Windows 8 notebook in English with the product installed", &DefaultProfile},
      {"fixed-optical", "the default notebook with a fixed DVD drive on the SCSI controller instead of the bay drive",
       &FixedOpticalProfile},
  };
  return profiles;
}

Profile ProfileNamed(const std::string& name) {
  for (const NamedProfile& profile : NamedProfiles()) {
    if (name == profile.name) {
      Profile made = profile.make();
      made.name = profile.name;
      return made;
    }
  }
  throw std::invalid_argument("no notebook profile named " + name);
}

}  // namespace notebook

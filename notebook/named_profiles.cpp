/*
 * Builds notebook profiles for particular situations, each as a few changes to a base profile, and
 * finds one by its name. The table in NamedProfiles holds pointers to the building functions, so
 * ProfileNamed makes a fresh profile on each call and a caller may change the result freely.
 * ProfileNamed also writes the table's name into the profile, which the functions here leave
 * alone.
 */
#include "named_profiles.h"

#include <stdexcept>

namespace notebook {
namespace {

Profile OneBattery() {
  Profile p;
  p.batteries.batteries[0].builtIn = false;
  return p;
}

// A built-in main battery and a replaceable one in the bay, half charged.
Profile TwoBatteries() {
  Profile p;
  BatteryConfig& second = p.batteries.batteries[1];
  // Starts from the battery defaults, so the fields not set below do not depend on what the base
  // profile keeps in the second slot.
  second = BatteryConfig{};
  second.builtIn = false;
  second.designCapacity = 32000;
  second.fullChargeCapacity = 31000;
  // Half of the 31000 full-charge capacity, not of the 32000 design capacity.
  second.charge = 15500;
  second.identifier = "ZB-3200";
  second.date = "2025-11-02";
  return p;
}

Profile BuiltInSecondBattery() {
  // Only the two builtIn flags trade places; the capacities, charge and identifier of the second
  // battery stay as TwoBatteries set them.
  Profile p = TwoBatteries();
  p.batteries.batteries[0].builtIn = false;
  p.batteries.batteries[1].builtIn = true;
  return p;
}

Profile NoFirmwareLibrary() {
  Profile p;
  p.firmware.installed = false;
  return p;
}

// Machines that reach the other branches of the controller's start-up.
Profile NoSwitchesProfile() {
  Profile p = DefaultProfile();
  p.kernelDriver.switchesPresent = false;
  p.firmware.airplaneSwitchable = false;
  return p;
}

Profile LcdMismatchProfile() {
  Profile p = DefaultProfile();
  // The driver then answers with 10 bytes, so a caller that offers a buffer for 8 levels gets
  // ERROR_INSUFFICIENT_BUFFER.
  p.lcdDriver.levels = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  return p;
}

Profile NoBrightnessProfile() {
  Profile p = DefaultProfile();
  p.firmware.brightnessControl = false;
  return p;
}

Profile NoFanProfile() {
  Profile p = DefaultProfile();
  // Fan control is declared by both the firmware and the kernel driver; clearing just one would
  // describe a different machine.
  p.firmware.fanControl = false;
  p.kernelDriver.fanControl = false;
  return p;
}

Profile Windows2000Profile() {
  Profile p = DefaultProfile();
  p.osMajorVersion = 5;
  p.osMinorVersion = 0;
  p.osBuildNumber = 2195;
  // SetSystemIdentity turns this into the Intel architecture, to go with version 5.0.
  p.nativeX64 = false;
  p.processorSpeed.installed = true;
  return p;
}

Profile NlsWithoutFirmwareProfile() {
  Profile p = DefaultProfile();
  p.nlsSwitch = true;
  p.firmware.installed = false;
  return p;
}

// Worn to two thirds of its design capacity, past its warranty date, with the
// firmware's wear warnings raised.
Profile OldBattery() {
  Profile p;
  BatteryConfig& old = p.batteries.batteries[0];
  old.fullChargeCapacity = 30500;
  // The charge is measured against the worn capacity: 21000 of 30500 is about 69 percent.
  old.charge = 21000;
  old.condition = kConditionCapacityLow | kConditionReplaceSoon;
  old.warningLevel = 20;
  old.conditionFlag = 1;
  old.date = "2019-04-20";
  return p;
}

// A fixed DVD drive on the SCSI controller with a disc in it: no drive bay.
Profile FixedOpticalProfile() {
  Profile p;
  OpticalDrive drive;
  drive.instanceId = u"SCSI\\CDROM&VEN_ZOLT&PROD_DVD-ROM_DS4A\\4&1C2D3E4F&0&000100";
  drive.controller = DriveController::Scsi;
  drive.bay = false;
  drive.profiles = {0x10, 0x08};
  drive.mediumLoaded = true;
  // Replaces the whole list, so no drive of the base profile remains beside this one.
  p.opticalDrives.drives = {drive};
  return p;
}

// The default notebook with the Extreme Battery Life mode made available.
Profile BatteryLifeProfile() {
  Profile p = DefaultProfile();
  p.batteryLifeCapable = true;
  return p;
}

}  // namespace

const std::vector<NamedProfile>& NamedProfiles() {
  static const std::vector<NamedProfile> profiles = {
      {"default", "a 64-bit Windows 8 notebook in English with the product installed", &DefaultProfile},
      {"one_battery", "the default notebook with one replaceable battery", &OneBattery},
      {"two_batteries", "a built-in battery and a second one in the bay", &TwoBatteries},
      {"builtin_second_battery", "a replaceable first battery and a built-in second one", &BuiltInSecondBattery},
      {"no_firmware_library", "the default notebook without the firmware-interface library", &NoFirmwareLibrary},
      {"old_battery", "one worn battery past its warranty date, with the firmware's warnings", &OldBattery},
      {"no_switches", "the default notebook without the kernel driver's two switches and airplane-mode switching",
       &NoSwitchesProfile},
      {"lcd_mismatch", "the default notebook whose LCD driver offers 10 levels for the firmware's 8",
       &LcdMismatchProfile},
      {"no_brightness", "the default notebook whose firmware does not control the brightness", &NoBrightnessProfile},
      {"no_fan", "the default notebook without fan control", &NoFanProfile},
      {"windows_2000", "a 32-bit Windows 2000 notebook with the chipset maker's processor-speed library",
       &Windows2000Profile},
      {"nls_no_firmware", "the default notebook with the NLS switch on and no firmware-interface library",
       &NlsWithoutFirmwareProfile},
      {"fixed_optical", "the default notebook with a fixed DVD drive on the SCSI controller instead of the bay drive",
       &FixedOpticalProfile},
      {"battery_life", "the default notebook with the Extreme Battery Life mode available", &BatteryLifeProfile},
  };
  return profiles;
}

Profile ProfileNamed(const std::string& name) {
  for (const NamedProfile& profile : NamedProfiles()) {
    // Compares the characters, not the pointers, and case counts. The first match wins, so a
    // second entry with the same name would never be reached.
    if (name == profile.name) {
      Profile made = profile.make();
      made.name = profile.name;
      return made;
    }
  }
  throw std::invalid_argument("no notebook profile named " + name);
}

}  // namespace notebook

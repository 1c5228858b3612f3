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
  second = BatteryConfig{};
  second.builtIn = false;
  second.designCapacity = 32000;
  second.fullChargeCapacity = 31000;
  second.charge = 15500;
  second.identifier = "ZB-3200";
  second.date = "2025-11-02";
  return p;
}

Profile BuiltInSecondBattery() {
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

// Worn to two thirds of its design capacity, past its warranty date, with the
// firmware's wear warnings raised.
Profile OldBattery() {
  Profile p;
  BatteryConfig& old = p.batteries.batteries[0];
  old.fullChargeCapacity = 30500;
  old.charge = 21000;
  old.condition = kConditionCapacityLow | kConditionReplaceSoon;
  old.warningLevel = 20;
  old.conditionFlag = 1;
  old.date = "2019-04-20";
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

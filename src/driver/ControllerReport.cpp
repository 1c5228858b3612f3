#include "driver/ControllerReport.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "control/CZoltCtrl.h"
#include "items/CZoltPSExtItem.h"

namespace {

void Line(std::string& text, const char* name, DWORD value) {
  char line[96];
  std::snprintf(line, sizeof(line), "%s = 0x%X\n", name, static_cast<unsigned>(value));
  text += line;
}

std::string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

}  // namespace

std::string DescribeController(const CZoltCtrl& c) {
  std::string text;
  Line(text, "brightness support", c.GetBrightnessSupport());
  Line(text, "processor-speed capabilities", c.GetCpuSpeedCapabilitiesFact());
  Line(text, "fan-control modes", c.GetFanControlModes());
  Line(text, "fan capabilities", c.GetFanCapabilities());
  Line(text, "kernel-driver option", c.GetKernelDriverOption());
  Line(text, "refresh-rate count", c.GetRefreshRateCount());
  Line(text, "refresh-rate mask", c.GetRefreshRateMask());
  Line(text, "C4 support", c.GetC4Support());
  Line(text, "automatic optical-drive support", c.GetAutoOddSupport());
  Line(text, "GPU switch support", c.GetGpuSwitchSupport());
  Line(text, "turbo support", c.GetTurboSupport());
  Line(text, "sound status", c.GetSoundStatus());
  Line(text, "docking option", c.GetDockingOption());
  Line(text, "CD-ROM status", c.GetCDRomStatus());
  Line(text, "CPU power-saving option", c.GetCPUPowerSavingOption());
  Line(text, "PCI-bus power-saving option", c.GetPCIBusPowerSavingOption());
  Line(text, "PCI-bus power-saving value", c.GetPCIBusPowerSavingValue());
  Line(text, "USB-port power setting", c.GetUSBPortPowerSetting());
  Line(text, "switch present", c.IsSwitchPresent());
  Line(text, "first switch", c.GetFirstSwitch());
  Line(text, "second switch", c.GetSecondSwitch());
  Line(text, "keyboard light capable", c.IsKeyboardLightCapable());
  Line(text, "XP or later", c.IsXPOrLater());
  Line(text, "web access disabled", c.IsWebAccessDisabled());
  Line(text, "delay startup", c.GetDelayStartupFact());
  Line(text, "kernel-driver flag", c.GetKernelDriverFlag());
  Line(text, "airplane-mode capable", c.IsAirplaneModeCapable());
  Line(text, "batteries present", c.GetPowerCapabilities().SystemBatteriesPresent);
  for (int place = 0; place < CZoltCtrl::kItemCount; ++place) {
    CZoltPSExtItem* item = c.GetItem(place);
    if (item == nullptr) continue;
    char line[160];
    std::snprintf(line, sizeof(line), "item %d = %s, support 0x%X\n", place, ClassName(typeid(*item)).c_str(),
                  static_cast<unsigned>(item->IsSupported()));
    text += line;
  }
  return text;
}

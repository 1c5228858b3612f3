// The simulated notebook's description: what machine it is and what is
// installed on it. Later features add their hardware here.
#pragma once
#include <string>
#include <vector>

#include "audio_endpoint.h"
#include "background_window.h"
#include "battery_pack.h"
#include "dbc_service.h"
#include "desktop.h"
#include "display.h"
#include "firmware_library.h"
#include "gpu_library.h"
#include "intel_graphics_server.h"
#include "kernel_driver.h"
#include "lcd_driver.h"
#include "lid_beep.h"
#include "light_sensor.h"
#include "optical_drives.h"
#include "power_service.h"
#include "processor_speed_library.h"
#include "radio_tool.h"
#include "shock_sensor.h"
#include "switchable_graphics_library.h"
#include "thermal_library.h"
#include "win_types.h"
#include "wmi_classes.h"

namespace notebook {

struct Profile {
  std::string name = "default";
  // The operating system: version, language and whether it runs natively on 64-bit x86.
  DWORD osMajorVersion = 6;
  DWORD osMinorVersion = 2;
  DWORD osBuildNumber = 9200;
  bool nativeX64 = true;
  LANGID systemLanguage = 0x0409;
  // The product's installation.
  std::u16string installDir = u"C:\\Program Files (x86)\\Tavrin\\ZOLTV";
  DWORD firstInstId = 0x2E5A17C3;
  // The product's NLS switch (machine value "1" of its Data\NLS key), under
  // which airplane mode and several features stand without the firmware.
  bool nlsSwitch = false;
  // The product's setup found the Extreme Battery Life mode usable (machine
  // value IsCapable 1 of its Data\ExtremeBatteryLife key).
  bool batteryLifeCapable = false;
  // The folders of the install directory that hold a copy of the language library.
  std::vector<std::u16string> languageFolders = {u"US", u"GR", u"FR", u"JP", u"SC"};
  // The maker's drivers, services and processes. Their settings are not part
  // of the profile's text: a saved machine keeps them at their defaults and
  // brings back their state through the notebook's state keys.
  FirmwareConfig firmware;
  LidBeepConfig lidBeep;
  KernelDriverConfig kernelDriver;
  LcdDriverConfig lcdDriver;
  PowerServiceConfig powerService;
  DbcServiceConfig dbcService;
  BackgroundWindowConfig backgroundWindow;
  ThermalLibraryConfig thermalLibrary;
  ProcessorSpeedConfig processorSpeed;
  GpuLibraryConfig gpuLibrary;
  ShockSensorConfig shockSensor;
  DisplayConfig display;
  BatteryPackConfig batteries;
  // Storage and graphics reached through WMI and COM.
  OpticalDrivesConfig opticalDrives;
  WmiBrightnessConfig wmiBrightness;
  IntelGraphicsConfig intelGraphics;
  // The speakers, reached through Core Audio.
  AudioEndpointConfig audio;
  // The power settings' processor subgroup hidden, so no processor speed is offered.
  bool processorSettingsHidden = false;
  // The radio maker's tool and its radios; the user's desktop and sidebar.
  RadioToolConfig radioTool;
  DesktopConfig desktop;
  // The other maker's switchable graphics and the ambient-light sensor.
  SwitchableGraphicsConfig switchableGraphics;
  LightSensorConfig lightSensor;
  // The system's setup state ("ImageState"); empty leaves it unwritten.
  std::u16string setupImageState = u"IMAGE_STATE_COMPLETE";
};

// A 64-bit Windows 8 notebook in English with the product installed.
Profile DefaultProfile();

// key = value lines, one a line; FromText throws std::runtime_error naming the bad line.
std::string ToText(const Profile& profile);
Profile FromText(const std::string& text);

}  // namespace notebook

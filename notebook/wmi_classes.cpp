/*
 * Answers WMI queries from the notebook's emulated state. The storage classes are registered as
 * callbacks that build their instances from the current optical drives, so no list is kept here.
 * The brightness classes and the state key share one Panel object, which converts between
 * percentages, indexes into the level table and, when the firmware has control, firmware steps. In
 * that case the firmware state is the only store of the level; otherwise the Panel keeps an index
 * of its own under its mutex.
 */
#include "wmi_classes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "emu/machine.h"
#include "emu/wmi.h"
#include "optical_drives.h"
#include "state_keys.h"
#include "windows.h"
#include "win_wmi.h"

namespace notebook {
namespace {

using emu::wmi::Instance;
using emu::wmi::Property;

constexpr char16_t kCimv2[] = u"root\\cimv2";
constexpr char16_t kWmi[] = u"root\\wmi";
constexpr char16_t kHostPath[] = u"\\\\ZOLTNB\\root\\cimv2:";
constexpr char16_t kIdeController[] = u"PCIIDE\\IDECHANNEL\\4&2617AEAE&0&1";
constexpr char16_t kScsiController[] = u"PCI\\VEN_8086&DEV_282A&SUBSYS_05341028&REV_04\\3&11583659&0&FA";
constexpr char16_t kPanelInstance[] = u"DISPLAY\\ZOL0412\\4&2A1B3C4&0&UID265988_0";

// A text as it stands between quotes in an object path: backslashes and quotes escaped.
std::u16string Quoted(std::u16string_view text) {
  // For example, IDE\X becomes "IDE\\X" with the quotes included.
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') out += u'\\';
    out += c;
  }
  return out + u"\"";
}

std::vector<Instance> CdRomDrives() {
  std::vector<Instance> found;
  for (const OpticalDriveState& s : CurrentOpticalDrives()) {
    if (!s.present) continue;
    const OpticalDrive& d = s.drive;
    // The property is listed even without a drive letter, holding an empty value.
    emu::wmi::Value drive = std::monostate{};
    if (d.driveLetterInWmi) drive = std::u16string(1, d.letter) + u":";
    found.push_back({u"Win32_CDROMDrive.DeviceID=" + Quoted(d.instanceId),
                     {{u"Caption", std::u16string(u"ZOLT DVD-RW")},
                      {u"DeviceID", d.instanceId},
                      {u"Drive", drive},
                      {u"MediaLoaded", d.mediumLoaded},
                      {u"PNPDeviceID", d.instanceId}}});
  }
  return found;
}

// The associations of one controller: its other devices, then the present drives on it.
std::vector<Instance> ControllerDevices(const char16_t* associationClass, const char16_t* controllerClass,
                                        const char16_t* controllerId, DriveController controller) {
  const OpticalDrivesConfig config = InstalledOpticalDrivesConfig();
  // These come from the configuration and are listed whether or not a drive is present; the drives
  // are appended after them.
  std::vector<std::u16string> ids =
      controller == DriveController::Ide ? config.otherIdeDevices : config.otherScsiDevices;
  for (const OpticalDriveState& s : CurrentOpticalDrives()) {
    if (s.present && s.drive.controller == controller) ids.push_back(s.drive.instanceId);
  }
  const std::u16string antecedent =
      kHostPath + std::u16string(controllerClass) + u".DeviceID=" + Quoted(controllerId);
  std::vector<Instance> found;
  for (const std::u16string& id : ids) {
    const std::u16string dependent = kHostPath + std::u16string(u"Win32_PnPEntity.DeviceID=") + Quoted(id);
    // Both paths already contain quoted ids, and quoting them again escapes them a second time:
    // one backslash in a device id is two in the Antecedent or Dependent property and four in this
    // instance path.
    found.push_back({std::u16string(associationClass) + u".Antecedent=" + Quoted(antecedent) +
                         u",Dependent=" + Quoted(dependent),
                     {{u"Antecedent", antecedent}, {u"Dependent", dependent}}});
  }
  return found;
}

// The panel's level: the firmware's brightness step when the firmware controls
// it, else a level of the panel's own.
struct Panel {
  // Members are initialised in the order they are declared, so config is filled before ownIndex
  // reads it; c has been moved from by then. Without firmware control the panel starts at its last
  // level, 100 with the default table.
  Panel(WmiBrightnessConfig c, const FirmwareConfig& firmware)
      : config(std::move(c)),
        firmwareControl(firmware.installed && firmware.brightnessControl),
        highestStep(firmware.highestBrightness),
        ownIndex(config.levels.empty() ? 0 : config.levels.size() - 1) {}

  // The const members are read without the lock; it guards ownIndex alone.
  const WmiBrightnessConfig config;
  const bool firmwareControl;
  const WORD highestStep;
  std::mutex lock;
  size_t ownIndex;

  // Answers 0 for an empty table as well as for a single level, so a caller must check for an
  // empty table before indexing with it.
  size_t LastIndex() const { return config.levels.empty() ? 0 : config.levels.size() - 1; }

  // Steps and levels map onto each other over their whole ranges, rounded.
  size_t CurrentIndex() {
    if (!firmwareControl) {
      std::lock_guard guard(lock);
      return ownIndex;
    }
    // Avoids dividing by zero below.
    if (highestStep == 0) return 0;
    // A firmware step above the highest is clamped, which keeps the index within the table.
    const size_t step = std::min<size_t>(GetFirmwareState().brightness, highestStep);
    // Adding half the divisor rounds to nearest. With 8 levels and highest step 15, step 8 gives
    // (8 * 7 + 7) / 15 = 4, which is 55 percent in the default table.
    return (step * LastIndex() + highestStep / 2) / highestStep;
  }

  BYTE CurrentPercent() { return config.levels.empty() ? 0 : config.levels[CurrentIndex()]; }

  // The level nearest the percentage.
  void SetPercent(BYTE percent) {
    size_t nearest = 0;
    for (size_t i = 0; i < config.levels.size(); ++i) {
      const int distance = std::abs(int{config.levels[i]} - percent);
      // The strict comparison keeps the earlier level on a tie: with the default table, 10 is
      // equally far from 5 and 15 and selects 5.
      if (distance < std::abs(int{config.levels[nearest]} - percent)) nearest = i;
    }
    if (!firmwareControl) {
      std::lock_guard guard(lock);
      ownIndex = nearest;
      return;
    }
    // The whole state is read first so that writing it back changes only the brightness.
    FirmwareState state = GetFirmwareState();
    const size_t last = LastIndex();
    // The inverse of CurrentIndex. With 8 levels and highest step 15, index 4 gives (4 * 15 + 3) /
    // 7 = 9, and step 9 maps back to index 4. A table with fewer than two levels has no range to
    // divide by and gives step 0.
    state.brightness = static_cast<WORD>(last == 0 ? 0 : (nearest * highestStep + last / 2) / last);
    SetFirmwareState(state);
  }
};

std::u16string PanelPath(const char16_t* className) {
  return std::u16string(className) + u".InstanceName=" + Quoted(kPanelInstance);
}

LONG SetBrightness(Panel& panel, const std::vector<Property>& in) {
  for (const Property& p : in) {
    if (!EqualsNoCase(p.name, u"Brightness")) continue;
    // The value must be held as a BYTE; another type or a number above 100 is passed over and ends
    // in WBEM_E_INVALID_PARAMETER with the panel unchanged. Timeout is not looked at.
    if (const BYTE* percent = std::get_if<BYTE>(&p.value); percent != nullptr && *percent <= 100) {
      panel.SetPercent(*percent);
      return S_OK;
    }
  }
  return WBEM_E_INVALID_PARAMETER;
}

}  // namespace

void InstallStorageWmiClasses() {
  emu::wmi::RegisterClass({kCimv2, u"Win32_CDROMDrive", CdRomDrives});
  emu::wmi::RegisterClass({kCimv2, u"Win32_IDEControllerDevice", [] {
                             return ControllerDevices(u"Win32_IDEControllerDevice", u"Win32_IDEController",
                                                      kIdeController, DriveController::Ide);
                           }});
  emu::wmi::RegisterClass({kCimv2, u"Win32_SCSIControllerDevice", [] {
                             return ControllerDevices(u"Win32_SCSIControllerDevice", u"Win32_SCSIController",
                                                      kScsiController, DriveController::Scsi);
                           }});
}

void InstallBrightnessWmiClasses(const WmiBrightnessConfig& config, const FirmwareConfig& firmware) {
  if (!config.present) return;
  // The callbacks below each hold a share of the panel, so it outlives this function and they all
  // see the same level.
  auto panel = std::make_shared<Panel>(config, firmware);
  emu::wmi::RegisterClass({kWmi, u"WmiMonitorBrightness", [panel] {
                             return std::vector<Instance>{
                                 {PanelPath(u"WmiMonitorBrightness"),
                                  {{u"Active", true},
                                   {u"CurrentBrightness", panel->CurrentPercent()},
                                   {u"InstanceName", std::u16string(kPanelInstance)},
                                   {u"Level", panel->config.levels},
                                   {u"Levels", static_cast<DWORD>(panel->config.levels.size())}}}};
                           }});
  emu::wmi::Method set{u"WmiSetBrightness",
                       {{u"Timeout", DWORD{0}}, {u"Brightness", BYTE{0}}},
                       [panel](const Instance&, const std::vector<Property>& in, std::vector<Property>&) {
                         return SetBrightness(*panel, in);
                       }};
  emu::wmi::RegisterClass({kWmi, u"WmiMonitorBrightnessMethods", [] {
                             return std::vector<Instance>{{PanelPath(u"WmiMonitorBrightnessMethods"),
                                                           {{u"Active", true},
                                                            {u"InstanceName", std::u16string(kPanelInstance)}}}};
                           },
                           {set}});
  // With the firmware's control its level is the state; the panel's own level otherwise.
  if (panel->firmwareControl) return;
  RegisterStateKey(StateKey{"wmi.brightness", "the panel's brightness in percent as WMI reports it (0 to 100)",
                            [panel] { return std::to_string(panel->CurrentPercent()); },
                            [panel](const std::string& value, std::string& error) {
                              // Stays -1 when std::stoi throws, as it does for empty text or a
                              // number too large for int, so the range check below rejects those
                              // too.
                              int percent = -1;
                              try {
                                size_t used = 0;
                                percent = std::stoi(value, &used);
                                // std::stoi stops at the first character it cannot use: "50x"
                                // yields 50 with used at 2 of 3, and is refused here.
                                if (used != value.size()) percent = -1;
                              } catch (const std::exception&) {
                              }
                              // Checked before the cast to BYTE, which would turn 300 into 44.
                              if (percent < 0 || percent > 100) {
                                error = "expected a percentage from 0 to 100, not '" + value + "'";
                                return false;
                              }
                              // The panel takes the nearest level, so the key may read back
                              // differently: 50 becomes 55 with the default table.
                              panel->SetPercent(static_cast<BYTE>(percent));
                              return true;
                            }});
}

}  // namespace notebook

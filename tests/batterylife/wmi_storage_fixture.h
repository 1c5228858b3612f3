// WMI's storage classes as a test primes them: CD-ROM drive instances and the
// devices of the IDE and SCSI controllers, each enumeration counted.
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "emu/wmi.h"
#include "windows.h"
#include "win_wmi.h"

struct StorageWmi {
  std::vector<emu::wmi::Instance> drives;
  std::vector<emu::wmi::Instance> ide;
  std::vector<emu::wmi::Instance> scsi;
  std::atomic<int> driveEnumerations{0};
  std::atomic<int> ideEnumerations{0};
  std::atomic<int> scsiEnumerations{0};

  void Register() {
    emu::wmi::RegisterClass({u"root\\cimv2", u"Win32_CDROMDrive", [this] {
                               ++driveEnumerations;
                               return drives;
                             }});
    emu::wmi::RegisterClass({u"root\\cimv2", u"Win32_IDEControllerDevice", [this] {
                               ++ideEnumerations;
                               return ide;
                             }});
    emu::wmi::RegisterClass({u"root\\cimv2", u"Win32_SCSIControllerDevice", [this] {
                               ++scsiEnumerations;
                               return scsi;
                             }});
  }

  // An association whose "Dependent" names the device, its backslashes doubled.
  static emu::wmi::Instance Attached(std::u16string_view deviceId) {
    std::u16string path = u"\\\\ZOLTNB\\root\\cimv2:Win32_PnPEntity.DeviceID=\"";
    for (char16_t c : deviceId) {
      if (c == u'\\') path += u'\\';
      path += c;
    }
    return {u"Association", {{u"Dependent", path + u"\""}}};
  }

  static emu::wmi::Instance Drive(emu::wmi::Value drive, std::u16string id, bool loaded) {
    return {u"Win32_CDROMDrive.DeviceID=\"x\"",
            {{u"Drive", std::move(drive)}, {u"PNPDeviceID", std::move(id)}, {u"MediaLoaded", loaded}}};
  }
};

// COM for the test's thread.
struct ComThread {
  ComThread() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~ComThread() { CoUninitialize(); }
};

/*
 * Checks the notebook's optical drives, power figures and panel brightness through the interfaces
 * a client would use: device requests, WMI, SetupAPI and the service manager. The helpers at the
 * top send a device request or read WMI instances and turn the result into plain values that can
 * be compared. The components share state, so a change made through one interface is looked for
 * through another: a drive switched off by the kernel driver or a service vanishes from WMI, and a
 * brightness set through WMI appears in the firmware's state. A component has to be installed
 * before it is asked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "atl_comcli.h"
#include "emu/devices.h"
#include "notebook/dbc_service.h"
#include "notebook/firmware_library.h"
#include "notebook/kernel_driver.h"
#include "notebook/optical_drives.h"
#include "notebook/state_keys.h"
#include "notebook/wmi_classes.h"
#include "win_cfgmgr.h"
#include "win_wmi.h"
#include "windows.h"

namespace {

using notebook::DriveController;
using notebook::OpticalDrive;

// The initial values are what a caller sees when the device cannot be opened, so that case and a
// refused request both have ok as FALSE.
struct Answer {
  BOOL ok = FALSE;
  DWORD bytes = 0;
  std::vector<BYTE> out;
};

// Opens the device, sends one request and closes it again. out always keeps the full outSize once
// the device was opened; bytes tells how much of it the device reported as filled.
Answer Control(const char16_t* path, DWORD code, const void* input, DWORD inSize, DWORD outSize) {
  Answer answer;
  HANDLE device = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // out is still empty here, so a test has to check ok before it indexes into out.
  if (device == INVALID_HANDLE_VALUE) return answer;
  // The filler is not zero, so a zero byte in the answer was really written by the device.
  answer.out.assign(outSize, 0xEE);
  // DeviceIoControl takes its input as a non-const pointer, hence the cast. Without an OVERLAPPED
  // it needs the pointer to bytes.
  answer.ok = DeviceIoControl(device, code, const_cast<void*>(input), inSize, answer.out.data(), outSize,
                              &answer.bytes, nullptr);
  CloseHandle(device);
  return answer;
}

// The zeroed input asks from feature 0, which is the profile list.
Answer Configuration(const char16_t* path, DWORD outSize = 64) {
  GET_CONFIGURATION_IOCTL_INPUT input{};
  return Control(path, IOCTL_CDROM_GET_CONFIGURATION, &input, sizeof(input), outSize);
}

// Ties COM to a scope. It has to be declared before any COM pointer there, because locals are
// destroyed in reverse order and the pointers must be released before CoUninitialize.
struct ComThread {
  ComThread() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~ComThread() { CoUninitialize(); }
};

// Each instance of a class as "property=value" texts of the named properties.
std::vector<std::u16string> Instances(const char16_t* nameSpace, const char16_t* className,
                                      std::vector<const char16_t*> names) {
  ComThread com;
  CComPtr<IWbemLocator> locator;
  CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                   reinterpret_cast<void**>(&locator));
  CComPtr<IWbemServices> services;
  CComBSTR path(nameSpace), cls(className);
  // Returned as it is when connecting or enumerating fails, so an empty result can mean no
  // instances or no such class.
  std::vector<std::u16string> found;
  if (FAILED(locator->ConnectServer(path, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services))) return found;
  CComPtr<IEnumWbemClassObject> walk;
  if (FAILED(services->CreateInstanceEnum(cls, WBEM_FLAG_FORWARD_ONLY, nullptr, &walk))) return found;
  for (;;) {
    // Declared inside the loop so that each object is released and Next gets an empty pointer
    // every time.
    CComPtr<IWbemClassObject> object;
    ULONG returned = 0;
    walk->Next(WBEM_INFINITE, 1, &object, &returned);
    // Next reports 0 objects at the end of the enumeration, which is the only way out of the loop.
    if (returned == 0) break;
    std::u16string text;
    for (const char16_t* name : names) {
      CComVariant value;
      object->Get(name, 0, &value, nullptr, nullptr);
      // Blanks stand between properties and not in front of the first, as in "Drive=D:
      // MediaLoaded=false".
      text += std::u16string(text.empty() ? u"" : u" ") + name + u"=";
      if (value.vt == VT_BSTR) text += value.bstrVal;
      if (value.vt == VT_BOOL) text += value.boolVal ? u"true" : u"false";
      if (value.vt == VT_NULL) text += u"null";
      // VT_UI1 is a byte, and to_string writes it as a number and not as a character. A type
      // without a line here leaves nothing after the equals sign.
      if (value.vt == VT_UI1) text += FromUtf8(std::to_string(value.bVal));
      if (value.vt == VT_I4) text += FromUtf8(std::to_string(value.lVal));
    }
    found.push_back(text);
  }
  return found;
}

// WmiSetBrightness on the panel's methods instance, as a client calls it.
HRESULT SetThroughWmi(BYTE percent) {
  ComThread com;
  CComPtr<IWbemLocator> locator;
  CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                   reinterpret_cast<void**>(&locator));
  CComPtr<IWbemServices> services;
  CComBSTR root(u"root\\wmi"), cls(u"WmiMonitorBrightnessMethods"), method(u"WmiSetBrightness");
  if (FAILED(locator->ConnectServer(root, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services))) return E_FAIL;
  CComPtr<IWbemClassObject> methods;
  CComPtr<IWbemClassObject> in;
  // GetMethod supplies the object for the input parameters, which is filled below and handed to
  // ExecMethod.
  if (FAILED(services->GetObject(cls, 0, nullptr, &methods, nullptr)) ||
      FAILED(methods->GetMethod(u"WmiSetBrightness", 0, &in, nullptr))) {
    return E_FAIL;
  }
  CComVariant brightness;
  brightness.vt = VT_UI1;
  brightness.bVal = percent;
  in->Put(u"Brightness", 0, &brightness, 0);
  // A WMI object path doubles the backslashes inside a key's value, and the C++ literal doubles
  // them once more, so four here stand for one in the instance name.
  CComBSTR instance(u"WmiMonitorBrightnessMethods.InstanceName=\"DISPLAY\\\\ZOL0412\\\\4&2A1B3C4&0&UID265988_0\"");
  return services->ExecMethod(instance, method, 0, nullptr, in, nullptr, nullptr);
}

class StorageComponents : public testing::Test {
 protected:
  // Replaces the drives and sets up the storage WMI classes after them.
  void Install(std::vector<OpticalDrive> drives) {
    notebook::OpticalDrivesConfig config;
    config.drives = std::move(drives);
    notebook::InstallOpticalDrives(config);
    notebook::InstallStorageWmiClasses();
  }

  // Fills in what the tests vary most. The remaining fields, such as profiles and mediumLoaded,
  // keep their defaults until a test sets them.
  static OpticalDrive Drive(char16_t letter, std::u16string id, DriveController controller, bool bay) {
    OpticalDrive d;
    d.letter = letter;
    d.instanceId = std::move(id);
    d.controller = controller;
    d.bay = bay;
    return d;
  }
};

TEST_F(StorageComponents, DrivesAreLettersDevicesNodesAndWmiInstancesOnTheirControllers) {
  OpticalDrive fixed = Drive(u'E', u"SCSI\\CDROM&VEN_ZOLT\\4&1&0&000", DriveController::Scsi, false);
  fixed.mediumLoaded = true;
  // Leaves the letter out of WMI only: GetDriveTypeW still knows E:, while Win32_CDROMDrive
  // reports null for it.
  fixed.driveLetterInWmi = false;
  Install({Drive(u'D', u"IDE\\CDROMZOLT\\5&2&0&1.0.0", DriveController::Ide, true), fixed});

  EXPECT_EQ(GetDriveTypeW(u"D:\\"), static_cast<UINT>(DRIVE_CDROM));
  EXPECT_EQ(GetDriveTypeW(u"E:\\"), static_cast<UINT>(DRIVE_CDROM));
  EXPECT_EQ(Instances(u"root\\cimv2", u"Win32_CDROMDrive", {u"Drive", u"MediaLoaded", u"PNPDeviceID"}),
            (std::vector<std::u16string>{
                u"Drive=D: MediaLoaded=false PNPDeviceID=IDE\\CDROMZOLT\\5&2&0&1.0.0",
                u"Drive=null MediaLoaded=true PNPDeviceID=SCSI\\CDROM&VEN_ZOLT\\4&1&0&000"}));
  // Association paths double the device id's backslashes.
  const auto ide = Instances(u"root\\cimv2", u"Win32_IDEControllerDevice", {u"Dependent"});
  ASSERT_EQ(ide.size(), 2u);  // the disk, then the drive
  // Four backslashes in the literal are two in the path, the doubled form of the one in the device
  // id.
  EXPECT_NE(ide[1].find(u"Win32_PnPEntity.DeviceID=\"IDE\\\\CDROMZOLT\\\\5&2&0&1.0.0\""), std::u16string::npos);
  const auto scsi = Instances(u"root\\cimv2", u"Win32_SCSIControllerDevice", {u"Dependent"});
  ASSERT_EQ(scsi.size(), 1u);
  EXPECT_NE(scsi[0].find(u"SCSI\\\\CDROM&VEN_ZOLT"), std::u16string::npos);

  // Only the bay drive is a removable node.
  HDEVINFO list = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_CDROM, nullptr, nullptr,
                                       DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  // The first member is the structure's size, which SetupDiEnumDeviceInfo checks before it fills
  // in the rest.
  SP_DEVINFO_DATA data{sizeof(data), {}, 0, 0};
  std::vector<bool> removable;
  // The enumeration returns FALSE once the index passes the last device, which ends the loop.
  for (DWORD i = 0; SetupDiEnumDeviceInfo(list, i, &data); ++i) {
    ULONG status = 0, problem = 0;
    CM_Get_DevNode_Status(&status, &problem, data.DevInst, 0);
    removable.push_back((status & DN_REMOVABLE) != 0);
  }
  SetupDiDestroyDeviceInfoList(list);
  // The order is that of installation: the bay drive D:, then the fixed drive E:.
  EXPECT_EQ(removable, (std::vector<bool>{true, false}));
}

TEST_F(StorageComponents, TheConfigurationRequestListsTheProfilesBigEndianCutToTheBuffer) {
  OpticalDrive drive = Drive(u'D', u"IDE\\CDROM\\1", DriveController::Ide, true);
  drive.profiles = {0x0010, 0x0008};
  Install({drive});
  const Answer whole = Configuration(u"\\\\.\\D:");
  ASSERT_TRUE(whole.ok);
  // An 8-byte header, a 4-byte feature header and two profile entries of 4 bytes each make 20.
  ASSERT_EQ(whole.bytes, 20u);
  EXPECT_EQ(whole.out[3], 16);  // data length after its own 4 bytes
  EXPECT_EQ(whole.out[11], 8);  // two descriptors
  // Each entry starts with the profile number, high byte first: 0x0010 gives 00 10 and 0x0008
  // gives 00 08.
  EXPECT_EQ(std::vector<BYTE>(whole.out.begin() + 12, whole.out.begin() + 20),
            (std::vector<BYTE>{0x00, 0x10, 0, 0, 0x00, 0x08, 0, 0}));
  // A buffer that is too small is no error: the same answer is cut to its 14 bytes.
  EXPECT_EQ(Configuration(u"\\\\.\\D:", 14).bytes, 14u);

  // Shorter than the input structure, so the request has to be refused.
  BYTE shortInput[8] = {};
  EXPECT_FALSE(Control(u"\\\\.\\D:", IOCTL_CDROM_GET_CONFIGURATION, shortInput, sizeof(shortInput), 64).ok);
  GET_CONFIGURATION_IOCTL_INPUT core{};
  // A request that asks for the core feature is refused as well.
  core.Feature = FeatureCore;
  EXPECT_FALSE(Control(u"\\\\.\\D:", IOCTL_CDROM_GET_CONFIGURATION, &core, sizeof(core), 64).ok);
}

TEST_F(StorageComponents, EjectionPowerOffAndPowerOnTakeTheDrivesAwayAndBack) {
  Install({Drive(u'D', u"IDE\\CDROM\\1", DriveController::Ide, true),
           Drive(u'E', u"IDE\\CDROM\\2", DriveController::Ide, false)});
  // Needed further down, where the driver's device is opened to switch the drives on.
  notebook::InstallKernelDriver({});

  DEVINST bay = 0;
  // An array and not a literal, because CM_Locate_DevNodeW takes a writable string.
  WCHAR id[] = u"IDE\\CDROM\\1";
  ASSERT_EQ(CM_Locate_DevNodeW(&bay, id, 0), static_cast<CONFIGRET>(CR_SUCCESS));
  ASSERT_EQ(CM_Request_Device_EjectW(bay, nullptr, nullptr, 0, 0), static_cast<CONFIGRET>(CR_SUCCESS));
  // An ejected drive loses its letter altogether, and with it the device behind that letter.
  EXPECT_EQ(GetDriveTypeW(u"D:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  EXPECT_FALSE(Configuration(u"\\\\.\\D:").ok);
  EXPECT_EQ(Instances(u"root\\cimv2", u"Win32_CDROMDrive", {u"Drive"}), std::vector<std::u16string>{u"Drive=E:"});
  EXPECT_TRUE(notebook::OpticalDrivesPowered());  // E: is still there

  notebook::SetOpticalDrivesPowered(false);
  EXPECT_TRUE(Instances(u"root\\cimv2", u"Win32_CDROMDrive", {u"Drive"}).empty());
  // The one entry left is the disk, which does not depend on the optical drives' power.
  EXPECT_EQ(Instances(u"root\\cimv2", u"Win32_IDEControllerDevice", {u"Dependent"}).size(), 1u);

  // The kernel driver's power-on brings both back.
  const DWORD words[2] = {8, 1};
  // The two words are 8, the id of the optical drive in the power queries, and 1 for on.
  const Answer on = Control(u"\\\\.\\KorrZtDrv", 0x222548, words, sizeof(words), 4);
  EXPECT_TRUE(on.ok);
  // D: was ejected and not just switched off, yet the power-on brings it back too.
  EXPECT_EQ(Instances(u"root\\cimv2", u"Win32_CDROMDrive", {u"Drive"}),
            (std::vector<std::u16string>{u"Drive=D:", u"Drive=E:"}));
  EXPECT_TRUE(Configuration(u"\\\\.\\D:").ok);

  // The DBC service's optical-drive control switches them off.
  notebook::InstallDbcService({});
  std::string error;
  // A service that is not running does not accept controls, so its state is set first.
  ASSERT_TRUE(notebook::SetStateKey("dbc.state", "running", error)) << error;
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  SC_HANDLE service = OpenServiceW(manager, notebook::kDbcServiceName, SERVICE_ALL_ACCESS);
  SERVICE_STATUS status{};
  // Codes from 128 to 255 are left to each service to define, and 161 is the one this service uses
  // to switch the drives off.
  EXPECT_TRUE(ControlService(service, 161, &status));
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
  EXPECT_FALSE(notebook::OpticalDrivesPowered());
}

TEST_F(StorageComponents, TheMediumStateKeyChangesWhatWmiReports) {
  Install({Drive(u'D', u"IDE\\CDROM\\1", DriveController::Ide, true)});
  std::string error;
  // The key ends in the drive's letter, here D:.
  ASSERT_TRUE(notebook::SetStateKey("optical.medium_d", "yes", error)) << error;
  // The drive was not installed again, so WMI reads the medium's state when it is asked.
  EXPECT_EQ(Instances(u"root\\cimv2", u"Win32_CDROMDrive", {u"MediaLoaded"}),
            std::vector<std::u16string>{u"MediaLoaded=true"});
  // A refused text returns false, so this call is expected to fail.
  EXPECT_FALSE(notebook::SetStateKey("optical.medium_d", "maybe", error));
  ASSERT_TRUE(notebook::SetStateKey("optical.powered", "off", error)) << error;
  EXPECT_TRUE(Instances(u"root\\cimv2", u"Win32_CDROMDrive", {u"MediaLoaded"}).empty());
}

// Query ids in, 32-byte records out, each only when its capability bit is set.
TEST(PowerFigures, RecordsFollowTheCapabilitiesAndTheDrivesPower) {
  notebook::InstallOpticalDrives({});
  notebook::KernelDriverConfig config;
  // A query's id is the number of its capability bit. 0x109 is 0x001 + 0x008 + 0x100, so bits 0, 3
  // and 8 are set, and ids 1, 5 and 9 have to be refused.
  config.powerCapabilities = 0x109;  // brightness (16 and 20 bands) and optical drive
  config.powerFigures.unit = 0x80;
  notebook::InstallKernelDriver(config);
  auto query = [](DWORD id, DWORD outSize = 32) {
    return Control(u"\\\\.\\KorrZtDrv", 0x222544, &id, sizeof(id), outSize);
  };
  const Answer brightness = query(3);
  ASSERT_TRUE(brightness.ok);
  EXPECT_EQ(brightness.bytes, 32u);
  // The record starts with the unit, followed by the 20 brightness figures in bytes 1 to 20.
  EXPECT_EQ(brightness.out[0], 0x80);
  EXPECT_EQ(std::vector<BYTE>(brightness.out.begin() + 1, brightness.out.begin() + 21),
            std::vector<BYTE>(config.powerFigures.brightness20.begin(), config.powerFigures.brightness20.end()));
  // The byte after the figures is 0 and not the 0xEE filler, so the driver clears the rest of the
  // record at least here.
  EXPECT_EQ(brightness.out[21], 0);
  EXPECT_FALSE(query(1).ok);  // no refresh-rate figures
  EXPECT_FALSE(query(9).ok);
  EXPECT_FALSE(query(5).ok);
  // Bit 0 is set, so what is refused here is the buffer of 16 bytes for a 32-byte record.
  EXPECT_FALSE(query(0, 16).ok);

  // 0x05 is 0x01 for powered and 0x04 for controllable. Switching off clears the first and leaves
  // 0x04.
  EXPECT_EQ(query(8).out[1], 0x05);  // powered and controllable
  notebook::SetOpticalDrivesPowered(false);
  EXPECT_EQ(query(8).out[1], 0x04);
  // The second word may not be 2; the request fails and the next query shows the power unchanged.
  const DWORD wrong[2] = {8, 2};
  EXPECT_FALSE(Control(u"\\\\.\\KorrZtDrv", 0x222548, wrong, sizeof(wrong), 4).ok);
  EXPECT_EQ(query(8).out[1], 0x04);
}

TEST(WmiBrightness, FollowsTheFirmwaresLevelAndSetsIt) {
  notebook::FirmwareConfig firmware;  // highest level 7, eight panel levels
  notebook::InstallFirmwareLibrary(firmware, u"C:\\Zolt", notebook::Files::Keep);
  notebook::InstallBrightnessWmiClasses({}, firmware);
  // The whole state is read, changed in one field and written back, so the other fields keep their
  // values.
  notebook::FirmwareState state = notebook::GetFirmwareState();
  state.brightness = 3;
  notebook::SetFirmwareState(state);
  // Steps 0 to 7 match the eight panel levels one to one, so step 3 is the fourth level, 40
  // percent.
  EXPECT_EQ(Instances(u"root\\wmi", u"WmiMonitorBrightness", {u"CurrentBrightness", u"Levels"}),
            std::vector<std::u16string>{u"CurrentBrightness=40 Levels=8"});

  // The rows build on each other: 101 percent is refused and must leave the level at 0, where the
  // row before put it.
  struct Case {
    BYTE percent;
    HRESULT result;
    WORD level;
  } cases[] = {{85, S_OK, 6}, {50, S_OK, 4}, {0, S_OK, 0}, {101, WBEM_E_INVALID_PARAMETER, 0}};
  for (const Case& c : cases) {
    // The conversion to int makes the message show a number, since a BYTE would be printed as a
    // character.
    EXPECT_EQ(SetThroughWmi(c.percent), c.result) << int{c.percent};
    EXPECT_EQ(notebook::GetFirmwareState().brightness, c.level) << int{c.percent};
  }
}

TEST(WmiBrightness, LevelsOtherThanTheFirmwaresMapOverTheWholeRange) {
  notebook::FirmwareConfig firmware;
  firmware.highestBrightness = 7;
  notebook::InstallFirmwareLibrary(firmware, u"C:\\Zolt", notebook::Files::Keep);
  notebook::WmiBrightnessConfig panel;
  // Eleven levels against the firmware's eight steps, so positions are scaled: step 7 of 7 is
  // position 10 of 10, which is 100 percent.
  panel.levels = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  notebook::InstallBrightnessWmiClasses(panel, firmware);
  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("firmware.brightness", "7", error));
  EXPECT_EQ(Instances(u"root\\wmi", u"WmiMonitorBrightness", {u"CurrentBrightness"}),
            std::vector<std::u16string>{u"CurrentBrightness=100"});
  ASSERT_TRUE(notebook::SetStateKey("firmware.brightness", "2", error));
  EXPECT_EQ(Instances(u"root\\wmi", u"WmiMonitorBrightness", {u"CurrentBrightness"}),
            std::vector<std::u16string>{u"CurrentBrightness=30"});  // step 2 of 7 is level 2.9 of 10
  EXPECT_FALSE(notebook::SetStateKey("wmi.brightness", "30", error));  // the firmware's level is the state
  EXPECT_EQ(SetThroughWmi(60), S_OK);
  EXPECT_EQ(notebook::GetFirmwareState().brightness, 4);  // level 6 of 10 is step 4.2 of 7

  // Without the firmware's brightness control the panel keeps its own level.
  notebook::FirmwareConfig none;
  // With no firmware library in the config, the key wmi.brightness can be set; above it was
  // refused.
  none.installed = false;
  notebook::InstallBrightnessWmiClasses(panel, none);
  // Values end at 100, so 101 is refused.
  EXPECT_FALSE(notebook::SetStateKey("wmi.brightness", "101", error));
  // 44 is not one of the panel's levels. It is reported as 40, which is 4 away, while 50 is 6
  // away.
  ASSERT_TRUE(notebook::SetStateKey("wmi.brightness", "44", error)) << error;
  EXPECT_EQ(Instances(u"root\\wmi", u"WmiMonitorBrightness", {u"CurrentBrightness"}),
            std::vector<std::u16string>{u"CurrentBrightness=40"});
}

}  // namespace

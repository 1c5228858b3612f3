#include "control/CZoltCtrl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "batterylife/CAutoOddDisablingConfig.h"
#include "control/CKZTInfo.h"
#include "control/CZoltEventObserver.h"
#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"
#include "items/CZoltPSExtItem.h"
#include "items/CZoltPseAutoOddDisabling.h"
#include "items/CZoltPseC4.h"
#include "items/CZoltPseCPUSpeedforGSV.h"
#include "items/CZoltPseCPUSpeedforWinXP.h"
#include "items/CZoltPseCpuTurbo.h"
#include "items/CZoltPseFANSpeed.h"
#include "items/CZoltPseGpuSwitch.h"
#include "items/CZoltPseIdleTime.h"
#include "items/CZoltPseLCDBright.h"
#include "items/CZoltPseLCDBrightIdle.h"
#include "items/CZoltPseLCDBrightOS.h"
#include "items/CZoltPseOptiScheme.h"
#include "items/CZoltPseRefreshRateIdle.h"
#include "platform/BackgroundWindow.h"
#include "platform/CZoltExtDllGSV.h"
#include "platform/CZoltExtDllOEMDsp.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "platform/CZoltExtDllZtpiForVista.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/CZoltKorrZtSvc.h"
#include "platform/CZoltLCDDrv.h"
#include "platform/KorrZtDrvControlCodes.h"
#include "platform/QkpwrRecords.h"
#include "platform/ReadInstallPath.h"

namespace {

constexpr WCHAR kDataKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr WCHAR kSetupKey[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Setup";
constexpr WCHAR kPolicyKey[] = u"SOFTWARE\\Policies\\Tavrin\\ZOLTE\\General";
constexpr WCHAR kClientKey[] = u"SOFTWARE\\Tavrin\\Pravik\\Client\\Rundel";
constexpr WCHAR kSharedMappingName[] = u"Global\\QXPower_FileMapping{285C77B7-DE3B-44D6-A64E-6E26656D1079}";
constexpr DWORD kSharedMappingSize = 16;
// Every user may read and write the mapping, but none may change its security or owner.
constexpr ACCESS_MASK kSharedMappingRights = FILE_MAP_ALL_ACCESS & ~(WRITE_DAC | WRITE_OWNER);

DWORD ReadMachineDword(LPCWSTR subKey, LPCWSTR valueName, DWORD defaultValue) {
  ScopedRegKey key;
  DWORD value = 0;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, subKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS ||
      !QueryRegDword(key.get(), valueName, value)) {
    return defaultValue;
  }
  return value;
}

DWORD OrDefault(DWORD value, DWORD defaultValue) { return value != 0 ? value : defaultValue; }

}  // namespace

CZoltCtrl::CZoltCtrl() {
  m_version.dwOSVersionInfoSize = sizeof(m_version);
  if (GetVersionExW(&m_version)) {
    m_xpOrLater = m_version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                          (m_version.dwMajorVersion > 5 || m_version.dwMinorVersion > 0)
                      ? TRUE
                      : FALSE;
  }
  ReadInstallPath();
  ReadSchemeLimits();
  ReadXMLPath();
  OpenSharedMapping();
}

CZoltCtrl::~CZoltCtrl() {
  m_schemeRecords.clear();
  for (auto& item : m_items) item.reset();
  m_firmware.reset();
  m_schemeInterface.reset();
  m_gsv.reset();
  m_display.reset();
  m_kernelDriver.reset();
  m_lcdDriver.reset();
  if (m_sharedView != nullptr) UnmapViewOfFile(m_sharedView);
  if (m_sharedMapping != nullptr) CloseHandle(m_sharedMapping);
}

void CZoltCtrl::Initialize() {
  m_firmware = std::make_unique<CZoltExtDllQkpwr>(m_installPath);
  m_schemeInterface = std::make_unique<CZoltExtDllZtpiForVista>();
  if (!m_xpOrLater) m_gsv = std::make_unique<CZoltExtDllGSV>();
  m_display = std::make_unique<CZoltExtDllOEMDsp>();
  m_refreshRateCount = m_display->GetRateCount();
  m_refreshRateMask = m_display->GetRateMask();
  std::memcpy(m_refreshRates, m_display->GetRates(), sizeof(m_refreshRates));
  m_kernelDriver = std::make_unique<CZoltKorrZtDrv>();
  m_lcdDriver = std::make_unique<CZoltLCDDrv>();
  m_lcdDriver->QuerySupportedBrightness();

  DWORD highest = 0;
  if (m_firmware->GetLCDBrightness(&highest, 0)) m_brightnessSupport = highest;
  PlaceBrightnessItems();
  PlaceProcessorItems();

  m_fanCapabilities = m_firmware->GetFanCapabilities();
  if (m_fanCapabilities != 0) {
    auto fan = std::make_unique<CZoltPseFANSpeed>();
    fan->SetFirmware(m_firmware.get());
    m_fanCapabilities = PlaceItem(3, std::move(fan), m_fanCapabilities);
  } else {
    m_fanCapabilities = PlaceItem(3, std::make_unique<CZoltPSExtItem>(), m_fanCapabilities);
  }

  const bool brightness = m_brightnessSupport != 0;
  PlaceItem(4, brightness ? std::make_unique<CZoltPseLCDBrightIdle>() : std::make_unique<CZoltPSExtItem>(),
            m_brightnessSupport);
  PlaceItem(5,
            brightness ? std::unique_ptr<CZoltPSExtItem>(CZoltPseIdleTime::NewBrightnessTimer())
                       : std::make_unique<CZoltPSExtItem>(),
            30);
  const bool refreshRates = m_refreshRateCount != 0;
  PlaceItem(6, refreshRates ? std::make_unique<CZoltPseRefreshRateIdle>() : std::make_unique<CZoltPSExtItem>(),
            m_refreshRateMask);
  PlaceItem(7,
            refreshRates ? std::unique_ptr<CZoltPSExtItem>(CZoltPseIdleTime::NewRefreshRateTimer())
                         : std::make_unique<CZoltPSExtItem>(),
            30);

  m_c4Support = ReadDriverWord(IOCTL_KZT_C4_SUPPORT);
  auto c4 = std::make_unique<CZoltPseC4>();
  c4->SetKernelDriver(m_kernelDriver.get());
  m_c4Support = PlaceItem(8, std::move(c4), m_c4Support);

  m_autoOddSupport = ReadAutoOddSupport();
  m_autoOddSupport = PlaceItem(9, std::make_unique<CZoltPseAutoOddDisabling>(), m_autoOddSupport);

  m_gpuSwitchSupport = 0;
  m_gpuSwitchSupport = PlaceItem(10, std::make_unique<CZoltPseGpuSwitch>(), 0);

  m_turboSupport = (ReadDriverWord(IOCTL_KZT_SPEED_FLAGS) & KZT_SPEED_TURBO_PRESENT) != 0 ? 1 : 0;
  PlaceItem(11, std::make_unique<CZoltPseCpuTurbo>(this), m_turboSupport);

  m_webAccessDisabled = GetWebAccessPolicy() == 0 ? 1 : 0;
  m_delayStartup = GetDelayStartup();
  ReadFirmwareFacts();
  m_kernelDriverOption = m_kernelDriver->GetOptionFlag();
  QueryDeviceSwitchState();
  RefreshDeviceSwitches();
  m_keyboardLightCapable = m_firmware->IsKeyboardLightCapable() ? 1 : 0;
  m_kernelDriverFlag = ReadDriverWord(IOCTL_KZT_DRIVER_FLAG) & 1;
  ReadPowerCapabilities();
  ReadAirplaneModeCapable();
}

DWORD CZoltCtrl::PlaceItem(int place, std::unique_ptr<CZoltPSExtItem> item, DWORD support) {
  m_items[place] = std::move(item);
  return m_items[place]->SetSupported(support);
}

// Places 0, 4 and 5 follow the firmware's highest brightness level; the LCD
// driver's table decides which brightness item place 0 gets.
void CZoltCtrl::PlaceBrightnessItems() {
  if (m_brightnessSupport == 0) {
    m_brightnessSupport = PlaceItem(0, std::make_unique<CZoltPSExtItem>(), m_brightnessSupport);
    return;
  }
  std::unique_ptr<CZoltPseLCDBright> item;
  if (m_brightnessSupport + 1 == m_lcdDriver->GetLevelCount()) {
    item = std::make_unique<CZoltPseLCDBrightOS>();
    item->SetLCDDriver(m_lcdDriver.get());
  } else {
    item = std::make_unique<CZoltPseLCDBright>();
    item->SetFirmware(m_firmware.get());
  }
  m_brightnessSupport = PlaceItem(0, std::move(item), m_brightnessSupport);
}

// Place 1 is the processor-speed item the capabilities allow; the fan-control
// item of place 2 works through it.
void CZoltCtrl::PlaceProcessorItems() {
  m_cpuSpeedCapabilities = GetCpuSpeedCapabilities();
  std::unique_ptr<CZoltPSExtItem> speed;
  if (m_cpuSpeedCapabilities & 0x100) {
    speed = std::make_unique<CZoltPseCPUSpeedforWinXP>();
    speed->SetFirmware(m_firmware.get());
    speed->SetSchemeInterface(m_schemeInterface.get());
  } else if (m_cpuSpeedCapabilities & 0x30) {
    speed = std::make_unique<CZoltPseCPUSpeedforGSV>();
    speed->SetGSV(m_gsv.get());
  } else {
    speed = std::make_unique<CZoltPSExtItem>();
  }
  m_cpuSpeedCapabilities = PlaceItem(1, std::move(speed), m_cpuSpeedCapabilities);

  m_fanControlModes = m_kernelDriver->GetOptiModeCount();
  if (m_fanControlModes != 0) {
    auto opti = std::make_unique<CZoltPseOptiScheme>(m_items[1].get());
    opti->SetKernelDriver(m_kernelDriver.get());
    m_fanControlModes = PlaceItem(2, std::move(opti), m_fanControlModes);
  } else {
    m_fanControlModes = PlaceItem(2, std::make_unique<CZoltPSExtItem>(), m_fanControlModes);
  }
}

// The drive's power must be controllable, the power service able to switch it,
// the system's image complete and a drive there to switch.
DWORD CZoltCtrl::ReadAutoOddSupport() {
  CAutoOddDisablingConfig config;
  CKZTInfo& figures = CKZTInfo::GetInstance();
  figures.RefreshCapabilities();
  const BOOL nls = IsNLS();
  const DWORD controllable = nls || figures.IsOpticalDrivePowerControllable() != 0 ? 1 : 0;
  DWORD flags[CZoltKorrZtSvc::kFlagCount] = {};
  const DWORD serviceCapable = nls || CZoltKorrZtSvc().ReadCapability(flags)[3] != 0 ? 1 : 0;
  config.SetControllable(controllable);
  config.SetServiceCapable(serviceCapable);
  config.ReadImageState();
  config.DetectCapability();
  if (controllable && serviceCapable) config.ReadImageState();
  return controllable && serviceCapable && config.GetImageComplete() && config.GetCapable() ? 1 : 0;
}

CZoltPSExtItem* CZoltCtrl::GetItem(int place) const {
  return place >= 0 && place < kItemCount ? m_items[place].get() : nullptr;
}

DWORD CZoltCtrl::ReadDriverWord(DWORD code) const {
  DWORD word = 0;
  m_kernelDriver->IoControl(code, 0, &word);
  return word;
}

void CZoltCtrl::ReadFirmwareFacts() {
  using namespace qkpwr;
  m_soundStatus = m_firmware->GetSoundStatus();
  m_dockingOption = m_firmware->GetDockingOption() ? 1 : 0;
  Record<CdRomStatus> cdRom;
  m_cdRomStatus =
      m_firmware->CallStatus("SM_GetCDRomStatus", cdRom.Data()) == 0 && cdRom.Dword<CdRomStatus::kPresent>() != 0 ? 1
                                                                                                                  : 0;
  m_cpuPowerSavingOption = m_firmware->GetCPUPowerSavingOption() ? 1 : 0;
  m_pciBusPowerSavingOption = m_firmware->GetPCIBusPowerSavingOption() ? 1 : 0;
  Record<PciBusPowerSavingOption> pciBus;
  m_pciBusPowerSavingValue = m_firmware->CallStatus("SM_GetPCIBusPowerSavingOption", pciBus.Data()) == 0
                                 ? pciBus.Dword<PciBusPowerSavingOption::kValue>()
                                 : 0;
  Record<UsbPortPowerSetting> usb;
  m_usbPortPowerSetting = m_firmware->CallStatus("SM_GetUSBPortPowerSetting", usb.Data()) == 0 &&
                                  usb.Dword<UsbPortPowerSetting::kEnabled>() != 0
                              ? 1
                              : 0;
}

void CZoltCtrl::ReadPowerCapabilities() { m_schemeInterface->ReadPowerCapabilities(&m_powerCapabilities); }

void CZoltCtrl::ReadAirplaneModeCapable() {
  if (IsNLS()) {
    m_airplaneModeCapable = 1;
    return;
  }
  qkpwr::Record<qkpwr::AirplaneMode> record;
  m_airplaneModeCapable = m_firmware->CallStatus("SM_GetAirplaneModeStatus", record.Data()) == 0 &&
                                  record.Dword<qkpwr::AirplaneMode::kSwitchable>() != 0
                              ? 1
                              : 0;
}

DWORD CZoltCtrl::GetCpuSpeedCapabilities() {
  MACHINE_PROCESSOR_POWER_POLICY policy{};
  DWORD capabilities = m_schemeInterface != nullptr && m_schemeInterface->ReadProcessorPwrScheme(1, &policy) ? 0x100 : 0;
  if (m_gsv != nullptr) {
    if (m_gsv->GetMode() == CZoltExtDllGSV::kOneBit) capabilities = 0x10;
    if (m_gsv->GetMode() == CZoltExtDllGSV::kTwoBits) capabilities = 0x20;
  }
  return capabilities;
}

bool CZoltCtrl::ReadSwitchWord(DWORD& word) const {
  DWORD bytes = 0;
  word = 0;
  return m_kernelDriver != nullptr && m_kernelDriver->IoControl(IOCTL_KZT_DEVICE_SWITCHES, KZT_SWITCH_READ, &word,
                                                                &bytes) &&
         bytes == sizeof(word);
}

void CZoltCtrl::QueryDeviceSwitchState() {
  m_firstSwitch = 0;
  DWORD word = 0;
  if (ReadSwitchWord(word)) m_firstSwitch = (word & KZT_SWITCH_FIRST) != 0 ? 1 : 0;
}

// Each value is stored once, after the read: a request running beside the
// refresh never sees switches that exist reported as absent.
BOOL CZoltCtrl::RefreshDeviceSwitches() {
  DWORD word = 0;
  if (!ReadSwitchWord(word)) {
    m_switchPresent = 0;
    m_secondSwitch = 0;
    return FALSE;
  }
  const DWORD present = (word & KZT_SWITCH_PRESENT) != 0 ? 1 : 0;
  m_secondSwitch = (word & KZT_SWITCH_SECOND) != 0 ? 1 : 0;
  if (present) m_firstSwitch = (word & KZT_SWITCH_FIRST) != 0 ? 1 : 0;
  m_switchPresent = present;
  return TRUE;
}

// Reads the word first and writes it back with the two switches replaced, so
// a read that brings no whole word writes nothing.
BOOL CZoltCtrl::SetDeviceSwitches(DWORD first, DWORD second) {
  if (m_switchPresent == 0) return FALSE;
  DWORD word = 0;
  if (!ReadSwitchWord(word)) return FALSE;
  const DWORD request = (word & ~(KZT_SWITCH_FIRST | KZT_SWITCH_SECOND)) | ((first & 1) << 17) |
                        ((second & 1) << 4) | KZT_SWITCH_WRITE;
  DWORD answer = 0;
  return m_kernelDriver->IoControl(IOCTL_KZT_DEVICE_SWITCHES, request, &answer);
}

DWORD CZoltCtrl::GetAirplaneModeStatus() { return m_firmware->GetAirplaneMode(); }

BOOL CZoltCtrl::SetAirplaneMode(DWORD on) {
  if (m_firmware->SetAirplaneMode(static_cast<BYTE>(on)) != 0) return FALSE;
  HWND window = FindWindowW(kBackgroundWindowName, kBackgroundWindowName);
  if (IsWindow(window)) PostMessageW(window, kBkGndAirplaneModeChanged, 0, 0);
  RefreshJumpList();
  FlipAirplaneModeEvents(on);
  return TRUE;
}

// The command line is built from its parts, so no install path is too long
// for it; rundll32 comes from the system folder by its full path, and the
// library path is quoted, so that neither a program of that name elsewhere nor
// a blank in the install path can change what runs.
void CZoltCtrl::RefreshJumpList() {
  const CString installPath = CZoltCtrl().GetInstallPath();
  // Without an install path the library would be looked for at the drive's root.
  if (installPath.IsEmpty()) return;
  WCHAR systemFolder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(systemFolder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const WCHAR* library = IsNativeX64() ? u"ZOXTR64V.DLL" : u"ZOXTR32V.DLL";
  std::u16string commandLine = u"\"";
  commandLine += systemFolder;
  commandLine += u"\\rundll32.exe\" \"";
  commandLine += installPath.GetString();
  commandLine += u"\\";
  commandLine += library;
  commandLine += u"\",RefreshJumpList";
  std::vector<WCHAR> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(u'\0');
  LaunchProcess(buffer.data());
}

void CZoltCtrl::FlipAirplaneModeEvents(DWORD on) {
  CZoltEventObserver* observer = CZoltEventObserver::GetInstance();
  CEvent* activate = observer->m_activateAirplaneMode.get();
  CEvent* deactivate = observer->m_deactivateAirplaneMode.get();
  const BOOL active = CZoltEventObserver::IsSignalled(activate);
  if (on && !active) {
    CZoltEventObserver::Reset(deactivate);
    CZoltEventObserver::Set(activate);
  } else if (!on && active) {
    CZoltEventObserver::Reset(activate);
    CZoltEventObserver::Set(deactivate);
  }
}

int CZoltCtrl::GetActiveSchemeIndex() {
  UINT index = 0;
  return m_schemeInterface->GetActivePwrScheme(&index) ? static_cast<int>(index) : -1;
}

BOOL CZoltCtrl::GetSchemeRecordValue(DWORD index, int place, BOOL isAC, DWORD* value) const {
  const int slot = SchemeRecord::ItemSlot(place);
  if (value == nullptr || slot < 0) return FALSE;
  for (const SchemeRecord& record : m_schemeRecords) {
    if (record.index != index) continue;
    *value = record.values[isAC ? slot : slot + 1];
    return TRUE;
  }
  return FALSE;
}

BOOL CZoltCtrl::RefreshSchemeRecord(DWORD index) {
  auto record = std::find_if(m_schemeRecords.begin(), m_schemeRecords.end(),
                             [index](const SchemeRecord& r) { return r.index == index; });
  if (record == m_schemeRecords.end()) return FALSE;
  record->prohibitModification = CZoltPSExtItem::GetProhibitModification(index);
  if (!m_schemeInterface->GetSchemeName(index, record->name, SchemeRecord::kNameChars)) return FALSE;
  POWER_POLICY policy{};
  if (!m_schemeInterface->ReadPwrScheme(index, &policy)) return FALSE;
  FillSchemeTimeouts(policy, *record);
  HKEY key = CZoltPSExtItem::OpenSchemeKey(index, KEY_READ);
  if (key == nullptr) return FALSE;
  for (int place = 0; place < kItemCount; ++place) {
    const int slot = SchemeRecord::ItemSlot(place);
    record->values[slot] = static_cast<DWORD>(m_items[place]->ReadFromKey(key, TRUE));
    record->values[slot + 1] = static_cast<DWORD>(m_items[place]->ReadFromKey(key, FALSE));
  }
  RegCloseKey(key);
  if (m_firmware->IsUEFI() != 0) {
    const int fanControl = SchemeRecord::ItemSlot(2);
    for (int slot : {fanControl, fanControl + 1}) {
      if (record->values[slot] == 100) record->values[slot] = 2;
    }
  }
  return TRUE;
}

BOOL CZoltCtrl::IsOnACPower() {
  SYSTEM_POWER_STATUS status{};
  GetSystemPowerStatus(&status);
  return status.ACLineStatus != 0 ? TRUE : FALSE;
}

BOOL CZoltCtrl::LaunchProcess(LPWSTR commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return FALSE;
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return TRUE;
}

CString CZoltCtrl::GetInstallPath() const { return m_installPath; }

void CZoltCtrl::ReadInstallPath() { ::ReadInstallPath(m_installPath); }

void CZoltCtrl::ReadSchemeLimits() {
  DWORD number = 0;
  DWORD nameLength = 0;
  DWORD hintLength = 0;
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kDataKey, 0, KEY_READ, key.out()) == ERROR_SUCCESS) {
    QueryRegDword(key.get(), u"MaxNumOfScheme", number);
    QueryRegDword(key.get(), u"MaxLenOfSchemeName", nameLength);
    QueryRegDword(key.get(), u"MaxLenOfSchemeHint", hintLength);
  }
  m_maxNumOfScheme = OrDefault(number, 50);
  m_maxLenOfSchemeName = OrDefault(nameLength, 32);
  m_maxLenOfSchemeHint = OrDefault(hintLength, 255);
}

void CZoltCtrl::ReadXMLPath() {
  ScopedRegKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kClientKey, 0, KEY_READ | KEY_WOW64_32KEY, key.out()) != ERROR_SUCCESS &&
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, kClientKey, 0, KEY_READ | KEY_WOW64_64KEY, key.out()) != ERROR_SUCCESS) {
    return;
  }
  QueryRegBoundedText(key.get(), u"XMLPath", MAX_PATH, m_xmlPath);
  m_xmlPathPresent = m_xmlPath.IsEmpty() ? FALSE : TRUE;
}

void CZoltCtrl::OpenSharedMapping() {
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) return;
  const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(everyone);
  std::vector<DWORD> aclBuffer((aclSize + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  auto* dacl = reinterpret_cast<PACL>(aclBuffer.data());
  SECURITY_DESCRIPTOR descriptor{};
  // Without the intended descriptor the mapping would get the default one, so none is made.
  const bool secured = InitializeAcl(dacl, aclSize, ACL_REVISION) &&
                       AddAccessAllowedAce(dacl, ACL_REVISION, kSharedMappingRights, everyone) &&
                       InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                       SetSecurityDescriptorDacl(&descriptor, TRUE, dacl, FALSE);
  if (secured) {
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, TRUE};
    m_sharedMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, kSharedMappingSize,
                                         kSharedMappingName);
    // Opening an existing mapping through its creation asks for every right, which
    // the mapping's own DACL withholds; reading and writing it is all this needs.
    if (m_sharedMapping == nullptr && GetLastError() == ERROR_ACCESS_DENIED) {
      m_sharedMapping = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, TRUE, kSharedMappingName);
    }
  }
  FreeSid(everyone);
  if (m_sharedMapping != nullptr) {
    m_sharedView = MapViewOfFile(m_sharedMapping, FILE_MAP_ALL_ACCESS, 0, 0, kSharedMappingSize);
  }
}

BOOL CZoltCtrl::IsNativeX64() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  HMODULE kernel = LoadLibraryW(u"Kernel32.dll");
  if (kernel == nullptr) return FALSE;
  using GetNativeSystemInfoFn = void (*)(LPSYSTEM_INFO);
  const auto getNative = ProcAs<GetNativeSystemInfoFn>(GetProcAddress(kernel, "GetNativeSystemInfo"));
  if (getNative != nullptr) getNative(&info);
  FreeLibrary(kernel);
  return getNative != nullptr && info.u.s.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? TRUE : FALSE;
}

DWORD CZoltCtrl::GetSystemBrandID() { return ReadMachineDword(kSetupKey, u"SystemBrandID", 0); }

void CZoltCtrl::GetBIOSBuildID(CString& id) {
  id = CString(u"");
  ScopedRegKey key;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kSetupKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return;
  QueryRegBoundedText(key.get(), u"BIOSBuildID", 3 * sizeof(WCHAR), id);
}

DWORD CZoltCtrl::GetWebAccessPolicy() { return ReadMachineDword(kPolicyKey, u"WebAccess", 1); }

DWORD CZoltCtrl::GetDelayStartup() { return ReadMachineDword(kDataKey, u"DelayStartup", 0); }

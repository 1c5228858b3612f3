// The power controller: the install directory, the machine's fixed settings
// and the shared mapping of the product's processes; after Initialize also
// the wrappers of the outside libraries, the kernel and LCD drivers, the
// machine's capability facts and the twelve power-scheme extension items.
//
// It has no lock: Initialize runs once under the module's guard, and
// afterwards only the switch flags change, each read and written whole.
#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "afx.h"
#include "control/SchemeRecord.h"

class CZoltExtDllQkpwr;
class CZoltExtDllZtpi;
class CZoltExtDllGSV;
class CZoltExtDllOEMDsp;
class CZoltKorrZtDrv;
class CZoltLCDDrv;
class CZoltPSExtItem;

class CZoltCtrl {
 public:
  CZoltCtrl();
  virtual ~CZoltCtrl();
  CZoltCtrl(const CZoltCtrl&) = delete;
  CZoltCtrl& operator=(const CZoltCtrl&) = delete;

  // The full initialization the module runs once at first use.
  void Initialize();

  CString GetInstallPath() const;
  BOOL IsNativeX64();
  DWORD GetSystemBrandID();
  void GetBIOSBuildID(CString& id);
  DWORD GetWebAccessPolicy();
  DWORD GetDelayStartup();
  // 0x100 when the processor scheme of index 1 reads; a GSV wrapper's mode 1
  // or 2 gives 0x10 or 0x20 instead; else 0.
  DWORD GetCpuSpeedCapabilities();

  // The kernel driver's two switches.
  void QueryDeviceSwitchState();
  BOOL RefreshDeviceSwitches();
  BOOL SetDeviceSwitches(DWORD first, DWORD second);

  // Bit 0: airplane mode is on.
  DWORD GetAirplaneModeStatus();
  // Switches the firmware, then tells the product's other processes: the
  // background window, the jump list and the observer's events.
  BOOL SetAirplaneMode(DWORD on);

  // -1 when the active scheme cannot be read.
  int GetActiveSchemeIndex();
  BOOL RefreshSchemeRecord(DWORD index);
  // The AC or DC value of an item place in the first record of the scheme;
  // FALSE when no record has that index.
  BOOL GetSchemeRecordValue(DWORD index, int place, BOOL isAC, DWORD* value) const;
  BOOL IsOnACPower();
  // Starts the program of the command line and lets it run; the buffer must be writable.
  BOOL LaunchProcess(LPWSTR commandLine);
  // Has the background library refresh the maker's jump list; does not wait.
  void RefreshJumpList();

  DWORD GetMaxNumOfScheme() const { return m_maxNumOfScheme; }
  DWORD GetMaxLenOfSchemeName() const { return m_maxLenOfSchemeName; }
  DWORD GetMaxLenOfSchemeHint() const { return m_maxLenOfSchemeHint; }
  BOOL IsXPOrLater() const { return m_xpOrLater; }
  BOOL HasXMLPath() const { return m_xmlPathPresent; }
  CString GetXMLPath() const { return m_xmlPath; }
  // The 16 bytes shared with the product's other processes; null when the mapping failed.
  LPVOID GetSharedView() const { return m_sharedView; }

  // Null before Initialize (and in short-lived controllers).
  CZoltExtDllQkpwr* GetFirmwareInterface() const { return m_firmware.get(); }
  CZoltExtDllZtpi* GetSchemeInterface() const { return m_schemeInterface.get(); }
  CZoltExtDllGSV* GetGSVWrapper() const { return m_gsv.get(); }
  CZoltExtDllOEMDsp* GetDisplayWrapper() const { return m_display.get(); }
  CZoltKorrZtDrv* GetKernelDriver() const { return m_kernelDriver.get(); }
  CZoltLCDDrv* GetLCDDriver() const { return m_lcdDriver.get(); }

  static constexpr int kItemCount = 12;
  // The extension item of a place 0 to 11; null before Initialize or for another place.
  CZoltPSExtItem* GetItem(int place) const;

  // The capability facts as Initialize found them.
  DWORD GetBrightnessSupport() const { return m_brightnessSupport; }
  DWORD GetCpuSpeedCapabilitiesFact() const { return m_cpuSpeedCapabilities; }
  DWORD GetFanCapabilities() const { return m_fanCapabilities; }
  DWORD GetFanControlModes() const { return m_fanControlModes; }
  DWORD GetKernelDriverOption() const { return m_kernelDriverOption; }
  DWORD GetRefreshRateCount() const { return m_refreshRateCount; }
  DWORD GetRefreshRateMask() const { return m_refreshRateMask; }
  const BYTE* GetRefreshRates() const { return m_refreshRates; }
  DWORD GetC4Support() const { return m_c4Support; }
  DWORD GetAutoOddSupport() const { return m_autoOddSupport; }
  DWORD GetGpuSwitchSupport() const { return m_gpuSwitchSupport; }
  DWORD GetTurboSupport() const { return m_turboSupport; }
  DWORD GetSoundStatus() const { return m_soundStatus; }
  DWORD GetDockingOption() const { return m_dockingOption; }
  DWORD GetCDRomStatus() const { return m_cdRomStatus; }
  DWORD GetCPUPowerSavingOption() const { return m_cpuPowerSavingOption; }
  DWORD GetPCIBusPowerSavingOption() const { return m_pciBusPowerSavingOption; }
  DWORD GetPCIBusPowerSavingValue() const { return m_pciBusPowerSavingValue; }
  DWORD GetUSBPortPowerSetting() const { return m_usbPortPowerSetting; }
  DWORD IsKeyboardLightCapable() const { return m_keyboardLightCapable; }
  DWORD IsWebAccessDisabled() const { return m_webAccessDisabled; }
  DWORD GetDelayStartupFact() const { return m_delayStartup; }
  DWORD GetKernelDriverFlag() const { return m_kernelDriverFlag; }
  DWORD IsAirplaneModeCapable() const { return m_airplaneModeCapable; }
  const SYSTEM_POWER_CAPABILITIES& GetPowerCapabilities() const { return m_powerCapabilities; }

  DWORD IsSwitchPresent() const { return m_switchPresent.load(); }
  DWORD GetFirstSwitch() const { return m_firstSwitch.load(); }
  DWORD GetSecondSwitch() const { return m_secondSwitch.load(); }

 private:
  void ReadInstallPath();
  void ReadSchemeLimits();
  void ReadXMLPath();
  void OpenSharedMapping();
  // The kernel driver's answer word to an input of 0; 0 when it delivers none.
  DWORD ReadDriverWord(DWORD code) const;
  // Reads the switch word; false when the driver delivers no whole word.
  bool ReadSwitchWord(DWORD& word) const;
  // Puts the item into the place with its support value; the item's answer.
  DWORD PlaceItem(int place, std::unique_ptr<CZoltPSExtItem> item, DWORD support);
  void PlaceBrightnessItems();
  void PlaceProcessorItems();
  DWORD ReadAutoOddSupport();
  void ReadFirmwareFacts();
  void ReadPowerCapabilities();
  void ReadAirplaneModeCapable();
  void FlipAirplaneModeEvents(DWORD on);

  DWORD m_maxNumOfScheme = 0;
  DWORD m_maxLenOfSchemeName = 0;
  DWORD m_maxLenOfSchemeHint = 0;
  OSVERSIONINFOW m_version{};
  CString m_installPath;
  BOOL m_xpOrLater = FALSE;
  BOOL m_xmlPathPresent = FALSE;
  CString m_xmlPath;
  HANDLE m_sharedMapping = nullptr;
  LPVOID m_sharedView = nullptr;

  std::unique_ptr<CZoltExtDllQkpwr> m_firmware;
  std::unique_ptr<CZoltExtDllZtpi> m_schemeInterface;
  std::unique_ptr<CZoltExtDllGSV> m_gsv;
  std::unique_ptr<CZoltExtDllOEMDsp> m_display;
  std::unique_ptr<CZoltKorrZtDrv> m_kernelDriver;
  std::unique_ptr<CZoltLCDDrv> m_lcdDriver;

  std::array<std::unique_ptr<CZoltPSExtItem>, kItemCount> m_items;
  DWORD m_brightnessSupport = 0;
  DWORD m_cpuSpeedCapabilities = 0;
  DWORD m_fanCapabilities = 0;
  DWORD m_fanControlModes = 0;
  DWORD m_kernelDriverOption = 0;
  DWORD m_refreshRateCount = 0;
  DWORD m_refreshRateMask = 0;
  BYTE m_refreshRates[3] = {};
  DWORD m_c4Support = 0;
  DWORD m_autoOddSupport = 0;
  DWORD m_gpuSwitchSupport = 0;
  DWORD m_turboSupport = 0;
  std::vector<SchemeRecord> m_schemeRecords;
  DWORD m_soundStatus = 0;
  DWORD m_dockingOption = 0;
  DWORD m_cdRomStatus = 0;
  DWORD m_cpuPowerSavingOption = 0;
  DWORD m_pciBusPowerSavingOption = 0;
  DWORD m_pciBusPowerSavingValue = 0;
  DWORD m_usbPortPowerSetting = 0;
  std::atomic<DWORD> m_switchPresent{0};
  std::atomic<DWORD> m_firstSwitch{0};
  std::atomic<DWORD> m_secondSwitch{0};
  DWORD m_keyboardLightCapable = 0;
  DWORD m_webAccessDisabled = 0;
  DWORD m_delayStartup = 0;
  DWORD m_kernelDriverFlag = 0;
  DWORD m_airplaneModeCapable = 0;
  SYSTEM_POWER_CAPABILITIES m_powerCapabilities{};
};

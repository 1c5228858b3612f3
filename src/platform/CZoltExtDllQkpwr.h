// The maker's firmware-interface library ("ZOXIF64V.Dll" in the install
// directory): display brightness, fan and processor-performance modes, sound
// and lid beep, keyboard lights, airplane mode and a few firmware facts.
//
// Every export is looked up anew at each call and takes records that live on
// the caller's stack, so calls from several request threads may overlap; the
// object has no lock. The low 16 bits of an export's answer are its status,
// 0 meaning success; a missing library or export stands as the stored failure
// code (3) and no call is made.
#pragma once

#include "afx.h"
#include "platform/CZoltExtDll.h"
#include "platform/QkpwrRecords.h"

class CZoltExtDllQkpwr : public CZoltExtDll {
 public:
  // Loads the library by its full path in the directory; an empty directory
  // loads nothing (a bare root path would reach whatever lies at the drive's root).
  explicit CZoltExtDllQkpwr(const CString& installDirectory);
  ~CZoltExtDllQkpwr() override;

  const CString& GetInstallDirectory() const { return m_installDirectory; }

  // Calls an export of the library by the library's convention: its status,
  // or the stored failure code when the library or the export is missing.
  // For the exports other parts of the system call through this module.
  template <class... Args>
  DWORD CallStatus(LPCSTR exportName, Args... args) const {
    using Fn = DWORD (*)(Args...);
    const Fn fn = FindExportAs<Fn>(exportName);
    return fn != nullptr ? (fn(args...) & 0xFFFF) : m_failureCode;
  }

  // Which 0: the highest level; otherwise the current one. FALSE when level is
  // null, the firmware never answered in 5 tries, or it does not control the brightness.
  BOOL GetLCDBrightness(DWORD* level, DWORD which);
  // TRUE when a set succeeded within 5 tries, after a get that did.
  BOOL SetLCDBrightness(WORD level);

  // Bit 0: sound; bit 1: lid-close beep capable. Tells the dynamic-brightness
  // service the firmware's beep state when the lid-beep file holds another. 0 on failure.
  DWORD GetSoundStatus();
  // Bits 0 to 2: the three fan capabilities; 0 without fan control.
  DWORD GetFanCapabilities();
  // 1 to 3, 0 on failure.
  DWORD GetFanMode();
  // Mode 1 to 3; another mode is not sent and answers the stored failure code.
  DWORD SetFanMode(DWORD mode);
  // 1 to 4, 0 when the control is absent, disabled or the call fails.
  DWORD GetCPUPerfMode();
  // Mode 1 to 4; another mode sends the record with mode field 0.
  DWORD SetCPUPerfMode(DWORD mode);

  BOOL GetDockingOption();
  BOOL GetCPUPowerSavingOption();
  BOOL GetPCIBusPowerSavingOption();

  BOOL IsKeyboardLightCapable();
  BYTE GetKeyboardLightState();
  BOOL IsKeyboardBacklightCapable();
  BYTE GetKeyboardBacklightLevel();
  // FALSE, level untouched, when the firmware did not answer.
  BOOL QueryKeyboardBacklightLevel(BYTE& level);

  // Bit 0: airplane mode on. Under the NLS switch the registry answers, not the firmware.
  DWORD GetAirplaneMode();
  // The status of the firmware's set, 0 when it switched. Without the NLS
  // switch, a get that fails answers its status and a mode that cannot be
  // switched the stored failure code; under the NLS switch both answer 0.
  DWORD SetAirplaneMode(BYTE on);

  // The condition number, -1 when the firmware has none or its text is not
  // one, 0 when the library is not loaded (date untouched then).
  int GetLastConditionData(DWORD index, DWORD selector, CString& date);

  DWORD IsUEFI();
  // Callers compare the answer with 3, the stored failure code.
  DWORD GetBiosBuildID();
  // The status; the record is cleared before the call.
  DWORD GetDischargeStatus(DWORD batteryIndex, qkpwr::Record<qkpwr::Discharge>& record);

  // "Status" of section "LidCloseBeep" of "Lidbeep.ini" in the install directory, 0 when absent.
  UINT GetLidBeepIniStatus();

 private:
  // A fresh zeroed record filled by a get export; the status of the call.
  template <size_t Size>
  DWORD Get(LPCSTR exportName, FirmwareRecord<Size>& record) const {
    record.Clear();
    return CallStatus(exportName, record.Data());
  }
  // Up to 5 tries, 20 ms after each failed one; the record is passed as it is.
  bool CallWithRetries(LPCSTR exportName, BYTE* record) const;

  CString m_installDirectory;
};

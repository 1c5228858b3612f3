// One optical drive, filled from a WMI "Win32_CDROMDrive" instance: its drive
// letter, its device id (backslashes removed), whether a medium is loaded and
// whether it sits on an IDE or SCSI controller. Held by value.
#pragma once
#include "afx.h"
#include "win_wmi.h"

class COpticalDrive {
 public:
  COpticalDrive() = default;
  virtual ~COpticalDrive() = default;
  COpticalDrive(const COpticalDrive&) = default;
  COpticalDrive& operator=(const COpticalDrive&) = default;

  // Asks WMI afresh for the controllers' devices. A read that fails stops the
  // fill with the record invalid and what was read before kept.
  void Init(IWbemClassObject* object);

  DWORD IsValid() const { return m_valid; }
  CString GetDrive() const { return m_drive; }
  CString GetPNPDeviceID() const { return m_pnpDeviceId; }
  DWORD IsMediaLoaded() const { return m_mediaLoaded; }
  DWORD IsOnController() const { return m_onController; }

 private:
  // 1 when some row's path of the list contains the device id.
  template <class Devices>
  DWORD FoundAmong() const;

  DWORD m_valid = 0;
  CString m_drive;
  CString m_pnpDeviceId;
  DWORD m_mediaLoaded = 0;
  DWORD m_onController = 0;
};

// The drive-bay detector: finds whether an optical drive sits in the bay and
// whether it holds a medium, and publishes the answer in the shared block.
// The first process to build one detects; later ones read that answer.
#pragma once
#include "afx.h"
#include "batterylife/COpticalDrive.h"
#include "batterylife/CTrovaneDriveSharedInfo.h"

class CTrovaneDrive {
 public:
  // Opens the shared block, detecting first when no process created it yet.
  CTrovaneDrive();
  virtual ~CTrovaneDrive();
  CTrovaneDrive(const CTrovaneDrive&) = delete;
  CTrovaneDrive& operator=(const CTrovaneDrive&) = delete;

  // Clears the block's two words and sets them from the drives found; with
  // no view it writes nothing.
  void Detect();
  // Refills the records from WMI; empty without a connection.
  void EnumerateOpticalDrives();

  const CTrovaneDriveSharedInfo& GetSharedInfo() const { return m_shared; }
  const CArray<COpticalDrive, COpticalDrive&>& GetOpticalDrives() const { return m_drives; }
  // The drive of the last bay record that passed; empty until one does.
  CString GetBayDriveLetter() const { return m_bayDriveLetter; }

 private:
  CArray<COpticalDrive, COpticalDrive&> m_drives;
  CTrovaneDriveSharedInfo m_shared;
  CString m_bayDriveLetter;
};

// 1 when the device id (backslashes removed) contains the instance id of a
// removable CD-ROM device, else 0.
BOOL IsBayOpticalDevicePath(const CString& deviceId);

#include "batterylife/CTrovaneDrive.h"

#include "batterylife/ConnectCimv2Services.h"
#include "control/OpticalDriveDevices.h"

CTrovaneDrive::CTrovaneDrive() { m_shared.Open(); }

CTrovaneDrive::~CTrovaneDrive() = default;

void CTrovaneDrive::Detect() {
  EnumerateOpticalDrives();
  m_shared.WriteWord(CTrovaneDriveSharedInfo::kBayDriveWord, 0);
  m_shared.WriteWord(CTrovaneDriveSharedInfo::kMediumWord, 0);
  for (INT_PTR i = 0; i < m_drives.GetSize(); ++i) {
    const COpticalDrive& drive = m_drives[i];
    if (drive.IsOnController() == 0 || !IsBayOpticalDevicePath(drive.GetPNPDeviceID())) continue;
    m_shared.WriteWord(CTrovaneDriveSharedInfo::kBayDriveWord, 1);
    m_bayDriveLetter = drive.GetDrive();
    if (drive.IsMediaLoaded() == 0) return;
    m_shared.WriteWord(CTrovaneDriveSharedInfo::kMediumWord, 1);
  }
}

void CTrovaneDrive::EnumerateOpticalDrives() {
  m_drives.RemoveAll();
  ForEachCimv2Instance(u"Win32_CDROMDrive", [this](IWbemClassObject* object) {
    COpticalDrive drive;
    drive.Init(object);
    m_drives.Add(drive);
  });
}

BOOL IsBayOpticalDevicePath(const CString& deviceId) {
  CStringArray ids;
  ListOpticalDriveInstanceIds(ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    if (deviceId.Find(ids[i]) >= 0) return TRUE;
  }
  return FALSE;
}

#include "batterylife/CTrovaneDrive.h"

#include "atl_comcli.h"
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
  CComPtr<IWbemServices> services;
  services.Attach(ConnectCimv2Services());
  if (!services) return;
  CComPtr<IEnumWbemClassObject> walk;
  const CComBSTR className(u"Win32_CDROMDrive");
  const HRESULT found = services->CreateInstanceEnum(className, WBEM_FLAG_FORWARD_ONLY, nullptr, &walk);
  services.Release();
  if (FAILED(found) || !walk) return;
  for (;;) {
    CComPtr<IWbemClassObject> object;
    ULONG returned = 0;
    const HRESULT fetched = walk->Next(static_cast<LONG>(WBEM_INFINITE), 1, &object, &returned);
    if (returned == 0 || !object) break;
    if (FAILED(fetched)) continue;
    COpticalDrive drive;
    drive.Init(object);
    m_drives.Add(drive);
  }
}

BOOL IsBayOpticalDevicePath(const CString& deviceId) {
  CStringArray ids;
  ListOpticalDriveInstanceIds(ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    if (deviceId.Find(ids[i]) >= 0) return TRUE;
  }
  return FALSE;
}

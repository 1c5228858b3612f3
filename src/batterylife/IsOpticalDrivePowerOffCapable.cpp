#include "batterylife/IsOpticalDrivePowerOffCapable.h"

#include "batterylife/CTrovaneDrive.h"
#include "control/CKZTInfo.h"

DWORD IsOpticalDrivePowerOffCapable() {
  const CKZTInfo& figures = CKZTInfo::GetInstance();
  if ((figures.GetCapabilities() & KZT_CAPS_OPTICAL_DRIVE) == 0) return 0;
  if (!figures.IsOpticalDrivePowerControllable()) return 0;
  if (!figures.IsOpticalDrivePowered()) return 1;
  const CTrovaneDrive bay;
  const CTrovaneDriveSharedInfo& shared = bay.GetSharedInfo();
  if (!shared.HasView()) return 0;
  return shared.ReadWord(CTrovaneDriveSharedInfo::kBayDriveWord) != 0 ? 1 : 0;
}

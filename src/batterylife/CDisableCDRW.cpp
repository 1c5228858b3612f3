/*
 * Switches the optical drive's power off while the mode is on and returns it to the saved state
 * afterwards. Power state and wattage come from the shared CKZTInfo instance, and the saved state
 * lies under the item's value name.
 */
#include "batterylife/CDisableCDRW.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "batterylife/IsOpticalDrivePowerOffCapable.h"
#include "batterylife/ReadEblOriginalDword.h"
#include "control/CKZTInfo.h"
#include "control/RegistrySettings.h"

// Tested once; later calls to IsCapable reuse the answer.
CDisableCDRW::CDisableCDRW() : m_capable(IsOpticalDrivePowerOffCapable()) {}

BOOL CDisableCDRW::IsCapable() { return IsNLS() ? TRUE : static_cast<BOOL>(m_capable); }

BOOL CDisableCDRW::IsEstimable() {
  return (CKZTInfo::GetInstance().GetCapabilities() & KZT_CAPS_OPTICAL_DRIVE) != 0 ? TRUE : FALSE;
}

DWORD CDisableCDRW::GetSavedPower() {
  if (!IsEstimable()) return 0;
  const CKZTInfo& figures = CKZTInfo::GetInstance();
  // A drive that is already off has nothing left to save.
  if (!figures.IsOpticalDrivePowered()) return 0;
  return figures.GetOpticalDrivePower();
}

// A driver that does not answer would have "not powered" saved, and a later
// restore would switch off a drive that was on.
BOOL CDisableCDRW::SaveOriginal() {
  DWORD powered = 0;
  if (!CKZTInfo::GetInstance().QueryOpticalDrivePowered(&powered)) return FALSE;
  return WriteUserDword(kEblOriginalKey, GetValueName(), powered);
}

BOOL CDisableCDRW::Apply() {
  if (!IsEnabled()) return TRUE;
  const CKZTInfo& figures = CKZTInfo::GetInstance();
  if (!figures.IsOpticalDrivePowered()) return TRUE;
  return figures.SetOpticalDrivePower(0) ? TRUE : FALSE;
}

BOOL CDisableCDRW::Restore() {
  DWORD saved = 0;
  if (!ReadEblOriginalDword(GetValueName(), &saved)) return FALSE;
  const CKZTInfo& figures = CKZTInfo::GetInstance();
  // The drive is switched only when its state differs from the saved one, so a drive that was off
  // before stays off.
  if (saved != figures.IsOpticalDrivePowered()) figures.SetOpticalDrivePower(saved);
  return TRUE;
}

/*
 * Lowers the colour depth of the current display mode and later puts the saved depth back. Each
 * change starts from the mode as it is now and replaces only the depth, so a resolution chosen
 * meanwhile is kept.
 */
#include "batterylife/CChangeColorDepth.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "batterylife/ReadSavedOriginal.h"
#include "control/RegistrySettings.h"

namespace {

constexpr DWORD kLowDepth = 16;
constexpr DWORD kSaving = 100;
constexpr DWORD kSettleMs = 2000;
constexpr DWORD kRetryMs = 1000;
constexpr int kRestoreTries = 11;

bool ReadCurrentMode(DEVMODEW& mode) {
  mode = DEVMODEW{};
  // Windows requires dmSize to be set before the call, as it tells which version of the structure
  // is passed.
  mode.dmSize = sizeof(DEVMODEW);
  return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) != FALSE;
}

bool ChangeMode(DEVMODEW& mode) { return ChangeDisplaySettingsW(&mode, CDS_UPDATEREGISTRY) == DISP_CHANGE_SUCCESSFUL; }

}  // namespace

BOOL CChangeColorDepth::IsCapable() {
  if (IsNLS()) return TRUE;
  DEVMODEW mode;
  return ReadCurrentMode(mode) ? TRUE : FALSE;
}

DWORD CChangeColorDepth::GetSavedPower() {
  DEVMODEW mode;
  if (!IsEstimable() || !ReadCurrentMode(mode)) return 0;
  return mode.dmBitsPerPel == kLowDepth ? 0 : kSaving;
}

BOOL CChangeColorDepth::SaveOriginal() {
  DEVMODEW mode;
  if (!ReadCurrentMode(mode)) return FALSE;
  return WriteUserDword(kEblOriginalKey, GetValueName(), mode.dmBitsPerPel);
}

BOOL CChangeColorDepth::Apply() {
  if (!IsEnabled()) return TRUE;
  DEVMODEW mode;
  if (!ReadCurrentMode(mode)) return FALSE;
  // Already at the low depth, so the mode switch and the settling wait are spared.
  if (mode.dmBitsPerPel == kLowDepth) return TRUE;
  mode.dmBitsPerPel = kLowDepth;
  if (!ChangeMode(mode)) return FALSE;
  Sleep(kSettleMs);
  return TRUE;
}

BOOL CChangeColorDepth::Restore() {
  DWORD saved = 0;
  // Zero is no usable depth and is treated like a missing value.
  if (!ReadSavedOriginal(GetValueName(), &saved) || saved == 0) return FALSE;
  DEVMODEW mode;
  if (!ReadCurrentMode(mode)) return FALSE;
  if (mode.dmBitsPerPel == saved) return TRUE;
  mode.dmBitsPerPel = saved;
  for (int attempt = 1; attempt <= kRestoreTries; ++attempt) {
    if (ChangeMode(mode)) {
      Sleep(kSettleMs);
      return TRUE;
    }
    // No wait follows the last try, so eleven refusals cost ten pauses, about ten seconds.
    if (attempt < kRestoreTries) Sleep(kRetryMs);
  }
  return FALSE;
}

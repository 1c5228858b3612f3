#include "settings/CSingleModeAccessor.h"

namespace {

// A zeroed record sized for the display view, without driver extra bytes.
DEVMODEW EmptyMode() {
  DEVMODEW mode{};
  mode.dmSize = sizeof(DEVMODEW);
  mode.dmDriverExtra = 0;
  return mode;
}

bool ReadMode(DWORD modeNumber, DEVMODEW& mode) {
  mode = EmptyMode();
  return EnumDisplaySettingsExW(nullptr, modeNumber, &mode, 0) != FALSE;
}

}  // namespace

DWORD CSingleModeAccessor::GetCapabilities(UINT* capabilities) {
  *capabilities = kRefreshRates;
  return ERROR_SUCCESS;
}

DWORD CSingleModeAccessor::GetAvailableRates(BYTE rates[3]) {
  DEVMODEW current;
  if (!ReadMode(ENUM_CURRENT_SETTINGS, current)) return GetLastError();
  for (int i = 0; i < 3; ++i) rates[i] = 0;
  DEVMODEW mode;
  for (DWORD number = 0; ReadMode(number, mode); ++number) {
    if (mode.dmPelsWidth != current.dmPelsWidth || mode.dmPelsHeight != current.dmPelsHeight ||
        mode.dmBitsPerPel != current.dmBitsPerPel) {
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      if (mode.dmDisplayFrequency == kKnownRates[i]) rates[i] = kKnownRates[i];
    }
  }
  return ERROR_SUCCESS;
}

DWORD CSingleModeAccessor::GetCurrentRate(UINT* hertz) {
  DEVMODEW current;
  if (!ReadMode(ENUM_CURRENT_SETTINGS, current)) return GetLastError();
  *hertz = current.dmDisplayFrequency;
  return ERROR_SUCCESS;
}

DWORD CSingleModeAccessor::SetRate(UINT hertz) {
  DEVMODEW mode;
  if (!ReadMode(ENUM_CURRENT_SETTINGS, mode)) return GetLastError();
  mode.dmDisplayFrequency = hertz;
  mode.dmFields = DM_DISPLAYFREQUENCY;
  if (ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_TEST, nullptr) != DISP_CHANGE_SUCCESSFUL) {
    return ERROR_NOT_SUPPORTED;
  }
  // A rate the test accepted can still fail to apply (or wait for a restart):
  // that is no success.
  if (ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_UPDATEREGISTRY, nullptr) != DISP_CHANGE_SUCCESSFUL) {
    return ERROR_GEN_FAILURE;
  }
  return ERROR_SUCCESS;
}

#include "batterylife/CMinRefreshRate.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/CKZTInfo.h"
#include "control/RegistrySettings.h"
#include "platform/CZoltExtDllOEMDsp.h"
#include "settings/CDisplayAccessor.h"

namespace {

constexpr DWORD kRefreshRateFigures = 0x2;
constexpr DWORD kSettleMs = 2000;

// Rate code c (1, 2 or 4) stands for byte [0], [1] or [2] of the rates array.
int ByteOfCode(DWORD code) {
  switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
  }
}

DWORD LowestOfferedCode(const CZoltExtDllOEMDsp& display) {
  const DWORD mask = display.GetRateMask();
  if ((mask & 4) != 0) return 4;
  if ((mask & 2) != 0) return 2;
  if ((mask & 1) != 0) return 1;
  return 0;
}

// 0 for a rate that is none of the array's; false when the rate cannot be read.
bool ReadCurrentCode(const CZoltExtDllOEMDsp& display, DWORD& code) {
  UINT hertz = 0;
  const bool read = display.GetAccessor()->GetCurrentRate(&hertz) == ERROR_SUCCESS;
  if (!read) hertz = 0;
  code = 0;
  const BYTE* rates = display.GetRates();
  for (int i = 0; i < 3; ++i) {
    if (rates[i] != 0 && rates[i] == hertz) {
      code = 1u << i;
      break;
    }
  }
  return read;
}

BOOL SetRateOfCode(const CZoltExtDllOEMDsp& display, DWORD code) {
  const int index = ByteOfCode(code);
  if (index < 0) return FALSE;
  if (display.GetAccessor()->SetRate(display.GetRates()[index]) != ERROR_SUCCESS) return FALSE;
  Sleep(kSettleMs);
  return TRUE;
}

}  // namespace

BOOL CMinRefreshRate::IsEstimable() {
  return (CKZTInfo::GetInstance().GetCapabilities() & kRefreshRateFigures) != 0 ? TRUE : FALSE;
}

DWORD CMinRefreshRate::GetSavedPower() {
  if (!IsEstimable()) return 0;
  const CZoltExtDllOEMDsp display;
  const DWORD lowest = LowestOfferedCode(display);
  DWORD current = 0;
  ReadCurrentCode(display, current);
  if (lowest == 0 || lowest == current) return 0;
  return CKZTInfo::GetInstance().GetRefreshRatePower(lowest, current);
}

BOOL CMinRefreshRate::SaveOriginal() {
  const CZoltExtDllOEMDsp display;
  DWORD current = 0;
  if (!ReadCurrentCode(display, current)) return FALSE;
  return WriteUserDword(kEblOriginalKey, GetValueName(), current);
}

BOOL CMinRefreshRate::Apply() {
  if (!IsEnabled()) return TRUE;
  const CZoltExtDllOEMDsp display;
  const DWORD lowest = LowestOfferedCode(display);
  if (lowest == 0) return FALSE;
  DWORD current = 0;
  ReadCurrentCode(display, current);
  if (current == lowest) return TRUE;
  if (current == 0) return FALSE;
  return SetRateOfCode(display, lowest);
}

BOOL CMinRefreshRate::Restore() {
  const DWORD saved = ReadUserOrMachineDword(kEblOriginalKey, GetValueName(), 0);
  const CZoltExtDllOEMDsp display;
  DWORD current = 0;
  ReadCurrentCode(display, current);
  if (current == saved && saved != 0) return TRUE;
  if (current == 0) return FALSE;
  return SetRateOfCode(display, saved);
}

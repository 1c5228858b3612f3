// The primary display's modes: enumeration and changes.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "emu/machine.h"
#include "emu/user.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_string.h"

using emu::user::DisplayMode;

namespace {

constexpr std::u16string_view kPrimaryName = u"\\\\.\\DISPLAY1";
constexpr DWORD kModeFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
constexpr DWORD kKnownFlags = CDS_UPDATEREGISTRY | CDS_TEST | CDS_FULLSCREEN | CDS_GLOBAL | CDS_SET_PRIMARY |
                              CDS_NORESET | CDS_RESET;
// A record must reach at least to the frequency to describe a display mode.
constexpr WORD kMinRecordSize = offsetof(DEVMODEW, dmDisplayFrequency) + sizeof(DWORD);
constexpr DisplayMode kDefaultMode{1920, 1080, 32, 60, 0};

struct Display {
  std::mutex lock;
  std::vector<DisplayMode> modes{kDefaultMode};
  DisplayMode current = kDefaultMode;
  DisplayMode registry = kDefaultMode;
  std::optional<LONG> injectedChange;
  DWORD enumError = 0;
  std::vector<emu::user::DisplayChange> changes;
};

Display& display() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Display& d = *new Display;
  return d;
}

void reset() {
  auto& d = display();
  std::lock_guard g(d.lock);
  d.modes = {kDefaultMode};
  d.current = d.registry = kDefaultMode;
  d.injectedChange.reset();
  d.enumError = 0;
  d.changes.clear();
}

struct Registrar {
  Registrar() { emu::RegisterArea({"display", 40, reset, nullptr, nullptr}); }
} registrar;

bool isPrimary(LPCWSTR device) { return !device || EqualsNoCase(device, kPrimaryName); }

// Writes the mode into as much of the caller's record as its size says.
void fillRecord(const DisplayMode& mode, DEVMODEW* out) {
  DEVMODEW record{};
  std::copy(kPrimaryName.begin(), kPrimaryName.end(), record.dmDeviceName);
  record.dmSpecVersion = DM_SPECVERSION;
  record.dmSize = out->dmSize;
  record.dmFields = kModeFields | DM_POSITION | DM_DISPLAYORIENTATION;
  record.dmBitsPerPel = mode.bitsPerPel;
  record.dmPelsWidth = mode.width;
  record.dmPelsHeight = mode.height;
  record.dmDisplayFlags = mode.displayFlags;
  record.dmDisplayFrequency = mode.frequency;
  std::memcpy(out, &record, std::min<size_t>(out->dmSize, sizeof(record)));
}

DisplayMode merged(const DisplayMode& current, const DEVMODEW& record) {
  DisplayMode mode = current;
  if (record.dmFields & DM_PELSWIDTH) mode.width = record.dmPelsWidth;
  if (record.dmFields & DM_PELSHEIGHT) mode.height = record.dmPelsHeight;
  if (record.dmFields & DM_BITSPERPEL) mode.bitsPerPel = record.dmBitsPerPel;
  if (record.dmFields & DM_DISPLAYFREQUENCY) mode.frequency = record.dmDisplayFrequency;
  if (record.dmFields & DM_DISPLAYFLAGS) mode.displayFlags = record.dmDisplayFlags;
  return mode;
}

bool validFlags(DWORD flags) {
  if (flags & ~kKnownFlags) return false;
  // Settings for every user, or kept for a later reset, only make sense when stored.
  if ((flags & (CDS_GLOBAL | CDS_NORESET)) && !(flags & CDS_UPDATEREGISTRY)) return false;
  return true;
}

// The verdict on one change, applying it unless it is only a test.
LONG change(Display& d, const DEVMODEW* record, DWORD flags, emu::user::DisplayChange* logged) {
  DisplayMode target = record ? merged(d.current, *record) : d.registry;
  logged->requested = target;
  bool test = flags & CDS_TEST;
  if (!test && d.injectedChange) return *std::exchange(d.injectedChange, std::nullopt);
  if (std::find(d.modes.begin(), d.modes.end(), target) == d.modes.end()) return DISP_CHANGE_BADMODE;
  if (test) return DISP_CHANGE_SUCCESSFUL;
  if (flags & CDS_UPDATEREGISTRY) d.registry = target;
  if (!(flags & CDS_NORESET)) d.current = target;
  return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

namespace emu::user {

void SetDisplayModes(std::vector<DisplayMode> modes, DisplayMode current) {
  auto& d = display();
  std::lock_guard g(d.lock);
  d.modes = std::move(modes);
  d.current = d.registry = current;
}

void SetCurrentMode(DisplayMode mode) {
  auto& d = display();
  std::lock_guard g(d.lock);
  d.current = mode;
}

DisplayMode CurrentMode() {
  auto& d = display();
  std::lock_guard g(d.lock);
  return d.current;
}

DisplayMode RegistryMode() {
  auto& d = display();
  std::lock_guard g(d.lock);
  return d.registry;
}

void InjectNextChangeResult(LONG result) {
  auto& d = display();
  std::lock_guard g(d.lock);
  d.injectedChange = result;
}

void FailNextEnum(DWORD error) {
  auto& d = display();
  std::lock_guard g(d.lock);
  d.enumError = error;
}

std::vector<DisplayChange> DisplayChanges() {
  auto& d = display();
  std::lock_guard g(d.lock);
  return d.changes;
}

void ClearDisplayChanges() {
  auto& d = display();
  std::lock_guard g(d.lock);
  d.changes.clear();
}

}  // namespace emu::user

BOOL EnumDisplaySettingsExW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW* lpDevMode, DWORD) {
  if (!lpDevMode || lpDevMode->dmSize < kMinRecordSize || !isPrimary(lpszDeviceName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& d = display();
  DisplayMode mode;
  {
    std::lock_guard g(d.lock);
    if (DWORD error = std::exchange(d.enumError, 0)) {
      SetLastError(error);
      return FALSE;
    }
    if (iModeNum == ENUM_CURRENT_SETTINGS) {
      mode = d.current;
    } else if (iModeNum == ENUM_REGISTRY_SETTINGS) {
      mode = d.registry;
    } else if (iModeNum < d.modes.size()) {
      mode = d.modes[iModeNum];
    } else {
      // The end of the list.
      return FALSE;
    }
  }
  fillRecord(mode, lpDevMode);
  return TRUE;
}

BOOL EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW* lpDevMode) {
  return EnumDisplaySettingsExW(lpszDeviceName, iModeNum, lpDevMode, 0);
}

LONG ChangeDisplaySettingsExW(LPCWSTR lpszDeviceName, DEVMODEW* lpDevMode, HWND hwnd, DWORD dwflags, LPVOID lParam) {
  emu::user::DisplayChange logged{dwflags, lpDevMode ? lpDevMode->dmFields : 0, {}, DISP_CHANGE_SUCCESSFUL};
  auto& d = display();
  std::lock_guard g(d.lock);
  if (hwnd || lParam || !isPrimary(lpszDeviceName) || (lpDevMode && lpDevMode->dmSize < kMinRecordSize))
    logged.result = DISP_CHANGE_BADPARAM;
  else if (!validFlags(dwflags))
    logged.result = DISP_CHANGE_BADFLAGS;
  else
    logged.result = change(d, lpDevMode, dwflags, &logged);
  d.changes.push_back(logged);
  return logged.result;
}

LONG ChangeDisplaySettingsW(DEVMODEW* lpDevMode, DWORD dwFlags) {
  return ChangeDisplaySettingsExW(nullptr, lpDevMode, nullptr, dwFlags, nullptr);
}

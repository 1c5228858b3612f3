// System colours and the desktop wallpaper.
#include <array>
#include <mutex>
#include <utility>

#include "emu/machine.h"
#include "emu/user.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_registry.h"
#include "win_string.h"

namespace {

// COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
constexpr int kColorCount = 31;

struct Desktop {
  std::mutex lock;
  std::array<COLORREF, kColorCount> colors{};
  std::u16string wallpaper;
  DWORD failNext = 0;
};

Desktop& desktop() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Desktop& d = *new Desktop;
  return d;
}

void reset() {
  auto& d = desktop();
  std::lock_guard g(d.lock);
  d.colors.fill(0);
  d.wallpaper.clear();
  d.failNext = 0;
}

struct Registrar {
  Registrar() { emu::RegisterArea({"desktop", 40, reset, nullptr, nullptr}); }
} registrar;

bool validColor(int index) { return index >= 0 && index < kColorCount; }

DWORD takeFailure() {
  auto& d = desktop();
  std::lock_guard g(d.lock);
  return std::exchange(d.failNext, 0);
}

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Where Windows keeps the wallpaper for the user's next logon.
LONG storeWallpaper(const std::u16string& path) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, u"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExW(key, u"Wallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                          static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  return status;
}

BOOL setWallpaper(LPCWSTR path, UINT fWinIni) {
  // Bounded: a path longer than any folder path is no wallpaper.
  std::u16string wallpaper = path ? std::u16string(path, wcsnlen16(path, MAX_PATH)) : std::u16string();
  if (path && path[wallpaper.size()] != 0) return fail(ERROR_INVALID_PARAMETER);
  if (DWORD error = takeFailure()) return fail(error);
  if (fWinIni & SPIF_UPDATEINIFILE)
    if (LONG status = storeWallpaper(wallpaper); status != ERROR_SUCCESS) return fail(static_cast<DWORD>(status));
  auto& d = desktop();
  std::lock_guard g(d.lock);
  d.wallpaper = std::move(wallpaper);
  return TRUE;
}

BOOL getWallpaper(UINT chars, LPWSTR out) {
  if (!out || chars == 0) return fail(ERROR_INVALID_PARAMETER);
  auto& d = desktop();
  std::lock_guard g(d.lock);
  if (d.wallpaper.size() >= chars) return fail(ERROR_INSUFFICIENT_BUFFER);
  d.wallpaper.copy(out, d.wallpaper.size());
  out[d.wallpaper.size()] = 0;
  return TRUE;
}

}  // namespace

namespace emu::user {

void SetSysColor(int index, COLORREF color) {
  if (!validColor(index)) return;
  auto& d = desktop();
  std::lock_guard g(d.lock);
  d.colors[index] = color;
}

COLORREF SysColor(int index) { return GetSysColor(index); }

void SetWallpaper(std::u16string path) {
  auto& d = desktop();
  std::lock_guard g(d.lock);
  d.wallpaper = std::move(path);
}

std::u16string Wallpaper() {
  auto& d = desktop();
  std::lock_guard g(d.lock);
  return d.wallpaper;
}

void FailNextDesktopChange(DWORD error) {
  auto& d = desktop();
  std::lock_guard g(d.lock);
  d.failNext = error;
}

}  // namespace emu::user

DWORD GetSysColor(int nIndex) {
  if (!validColor(nIndex)) return 0;
  auto& d = desktop();
  std::lock_guard g(d.lock);
  return d.colors[nIndex];
}

BOOL SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues) {
  if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues))) return fail(ERROR_INVALID_PARAMETER);
  for (int i = 0; i < cElements; ++i)
    if (!validColor(lpaElements[i])) return fail(ERROR_INVALID_PARAMETER);
  if (DWORD error = takeFailure()) return fail(error);
  auto& d = desktop();
  std::lock_guard g(d.lock);
  for (int i = 0; i < cElements; ++i) d.colors[lpaElements[i]] = lpaRgbValues[i];
  return TRUE;
}

BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  switch (uiAction) {
    case SPI_SETDESKWALLPAPER:
      return setWallpaper(static_cast<LPCWSTR>(pvParam), fWinIni);
    case SPI_GETDESKWALLPAPER:
      return getWallpaper(uiParam, static_cast<LPWSTR>(pvParam));
  }
  return fail(ERROR_INVALID_PARAMETER);
}

#include "batterylife/CHideSidebar.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"
#include "windows.h"

namespace {

constexpr WCHAR kOriginalValue[] = u"HideSidebar";
constexpr DWORD kSaving = 150;

HWND Sidebar() { return FindWindowW(u"SideBar_AppBarWindow", nullptr); }

}  // namespace

BOOL CHideSidebar::IsCapable() { return IsNLS() || Sidebar() != nullptr ? TRUE : FALSE; }

DWORD CHideSidebar::GetSavedPower() {
  const HWND sidebar = Sidebar();
  return sidebar != nullptr && IsWindowVisible(sidebar) ? kSaving : 0;
}

BOOL CHideSidebar::SaveOriginal() {
  const HWND sidebar = Sidebar();
  if (sidebar == nullptr) return FALSE;
  return WriteUserDword(kEblOriginalKey, kOriginalValue, IsWindowVisible(sidebar) ? 1 : 0);
}

BOOL CHideSidebar::Apply() {
  if (!IsEnabled()) return TRUE;
  const HWND sidebar = Sidebar();
  if (sidebar == nullptr) return FALSE;
  if (IsWindowVisible(sidebar)) ShowWindow(sidebar, SW_HIDE);
  return TRUE;
}

BOOL CHideSidebar::Restore() {
  DWORD visible = 0;
  if (!QueryUserOrMachineDword(kEblOriginalKey, kOriginalValue, visible)) return FALSE;
  const HWND sidebar = Sidebar();
  if (sidebar == nullptr) return FALSE;
  if ((IsWindowVisible(sidebar) ? 1u : 0u) == (visible != 0 ? 1u : 0u)) return TRUE;
  ShowWindow(sidebar, visible != 0 ? SW_SHOW : SW_HIDE);
  return TRUE;
}

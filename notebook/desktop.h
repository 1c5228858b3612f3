// The user's desktop: the wallpaper and background colour (the platform's
// desktop through SystemParametersInfoW and SetSysColors, the wallpaper also
// under "Control Panel\Desktop"), the desktop slide show's "slideshow.ini" in
// the user's Themes folder, the sidebar window "SideBar_AppBarWindow" and the
// maker's wallpaper tool "qkelpwr.exe" in the install directory, which takes
// "/white", "/black" or "/x", repaints the desktop and exits 0 (1 for another argument).
#pragma once
#include <string>

#include "drive_files.h"
#include "win_user.h"

namespace notebook {

inline constexpr char16_t kSidebarClass[] = u"SideBar_AppBarWindow";
inline constexpr char16_t kWallpaperToolFile[] = u"qkelpwr.exe";

struct DesktopConfig {
  std::u16string wallpaper = u"C:\\Windows\\Web\\Wallpaper\\Windows\\img0.jpg";
  COLORREF background = 0x00804000;
  bool slideShow = true;
  bool sidebar = true;
  bool sidebarVisible = true;
};

// The state keys "desktop.wallpaper", "desktop.background" and, with the
// sidebar, "desktop.sidebar_visible" show and change it.
void InstallDesktop(const DesktopConfig& config, const std::u16string& installDir, Files files);

// "<application data>\Microsoft\Windows\Themes\slideshow.ini".
std::u16string SlideShowFile();
// Null when the sidebar is not there.
HWND SidebarWindow();

}  // namespace notebook

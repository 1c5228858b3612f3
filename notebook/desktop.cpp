/*
 * Sets up the wallpaper, background colour, slide show file, wallpaper tool and sidebar window,
 * and ties state keys to the desktop. The keys hold no copy of a value: they read and write the
 * platform's own settings and window, so a change made by a program through the Windows API shows
 * up in them. InstallDesktop always registers the tool, but writes files and settings only when
 * asked to put them.
 */
#include "desktop.h"

#include <cstdio>
#include <stdexcept>

#include "emu/processes.h"
#include "emu/shell.h"
#include "emu/user.h"
#include "key_value_text.h"
#include "program_arguments.h"
#include "state_keys.h"
#include "windows.h"

namespace notebook {
namespace {

constexpr char kSlideShowText[] = "[Slideshow]\r\nImagesRootPath=C:\\Users\\User\\Pictures\r\nInterval=1800000\r\n";

BOOL SetWallpaperPath(const std::u16string& path) {
  // The cast is needed because the parameter is an untyped, non-const pointer; setting a wallpaper
  // only reads the path. The flags save the setting to the user's profile and broadcast the
  // change.
  return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<char16_t*>(path.c_str()),
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

BOOL SetBackground(COLORREF color) {
  const INT element = COLOR_BACKGROUND;
  return SetSysColors(1, &element, &color);
}

DWORD RunWallpaperTool(const std::u16string& commandLine) {
  const std::u16string argument = commandLine.substr(ArgumentStart(commandLine));
  // The whole rest of the command line has to match, so "/white /x" exits with 1, as does a
  // missing argument.
  return argument == u"/white" || argument == u"/black" || argument == u"/x" ? 0 : 1;
}

// Gives six digits in the order blue, green, red: 0x804000 is blue 0x80, green 0x40 and red 0. The
// text can be fed back to the key that shows it.
std::string HexColor(COLORREF color) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%06X", static_cast<unsigned>(color));
  return text;
}

void RegisterDesktopKeys(bool sidebar) {
  RegisterStateKey(StateKey{
      "desktop.wallpaper", "the desktop wallpaper's path, empty for none",
      [] { return ToUtf8(emu::user::Wallpaper()); },
      [](const std::string& value, std::string& error) {
        if (SetWallpaperPath(FromUtf8(value))) return true;
        error = "desktop.wallpaper refused '" + value + "'";
        return false;
      }});
  RegisterStateKey(StateKey{
      "desktop.background", "the desktop background colour, 0x000000 to 0xFFFFFF (0xBBGGRR)",
      [] { return HexColor(GetSysColor(COLOR_BACKGROUND)); },
      [](const std::string& value, std::string& error) {
        const auto color = ParseUnsigned(value, 0xFFFFFF);
        if (color && SetBackground(static_cast<COLORREF>(*color))) return true;
        error = "desktop.background takes 0x000000 to 0xFFFFFF, not '" + value + "'";
        return false;
      }});
  // Without a sidebar its key is not registered at all, rather than reading as hidden.
  if (!sidebar) return;
  RegisterStateKey(StateKey{
      "desktop.sidebar_visible", "the desktop sidebar shown, 0 or 1",
      [] { return std::string(IsWindowVisible(SidebarWindow()) ? "1" : "0"); },
      [](const std::string& value, std::string& error) {
        if (value != "0" && value != "1") {
          error = "desktop.sidebar_visible takes 0 or 1, not '" + value + "'";
          return false;
        }
        // The result tells whether the window was visible before, not whether the call worked, so
        // it is not checked.
        ShowWindow(SidebarWindow(), value == "1" ? SW_SHOW : SW_HIDE);
        return true;
      }});
}

}  // namespace

// Throws std::runtime_error when a setting or file cannot be put in place. That happens before the
// program, window and keys are registered, though settings and files already written stay.
void InstallDesktop(const DesktopConfig& config, const std::u16string& installDir, Files files) {
  if (files == Files::Put) {
    if (!SetWallpaperPath(config.wallpaper) || !SetBackground(config.background))
      throw std::runtime_error("notebook: cannot set up the desktop");
    if (config.slideShow && !PutFile(SlideShowFile(), kSlideShowText))
      throw std::runtime_error("notebook: cannot write the slide show's file");
  }
  const std::u16string tool = installDir + u"\\" + kWallpaperToolFile;
  if (files == Files::Put && !PutFile(tool, "wallpaper tool\n"))
    throw std::runtime_error("notebook: cannot write the wallpaper tool");
  emu::processes::RegisterProgram({tool, &RunWallpaperTool});
  if (config.sidebar) emu::user::RegisterWindow({kSidebarClass, u"", 0, config.sidebarVisible, nullptr});
  RegisterDesktopKeys(config.sidebar);
}

std::u16string SlideShowFile() {
  return emu::shell::FolderPath(CSIDL_APPDATA) + u"\\Microsoft\\Windows\\Themes\\slideshow.ini";
}

// Searches by class alone; the null title matches any title.
HWND SidebarWindow() { return FindWindowW(kSidebarClass, nullptr); }

}  // namespace notebook

// The windows-and-display area's plug-in point and test face: windows that
// components own, the messages posted to them, the primary display's modes.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "win_user.h"

namespace emu::user {

// Sent messages, and posted ones after they are logged, reach the window's
// procedure on the sender's thread with no lock held. A message posted from
// inside a procedure is handled once the outermost procedure has returned.
using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

struct WindowSpec {
  std::u16string className;
  std::u16string title;
  size_t extraBytes = 0;  // the window's extra bytes, all zero at first
  bool visible = true;
  WindowProc proc;
};

HWND RegisterWindow(WindowSpec definition);
void RemoveWindow(HWND window);
// False when the window is missing or the bytes run past its extra bytes.
bool SetExtraBytes(HWND window, size_t offset, std::span<const BYTE> bytes);
bool SetExtraDword(HWND window, size_t offset, DWORD value);
std::vector<BYTE> ExtraBytes(HWND window);

struct PostedMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const PostedMessage&) const = default;
};
std::vector<PostedMessage> PostedMessages();
void ClearPostedMessages();

// The primary display.
struct DisplayMode {
  DWORD width = 0;
  DWORD height = 0;
  DWORD bitsPerPel = 0;
  DWORD frequency = 0;
  DWORD displayFlags = 0;
  bool operator==(const DisplayMode&) const = default;
};
// The modes the display offers, in enumeration order; the current and the
// registry mode become current. The default display offers 1920x1080 at 32
// bits and 60 Hz only.
void SetDisplayModes(std::vector<DisplayMode> modes, DisplayMode current);
void SetCurrentMode(DisplayMode mode);
DisplayMode CurrentMode();
DisplayMode RegistryMode();
// The next ChangeDisplaySettings call that is not a test answers result and
// changes nothing.
void InjectNextChangeResult(LONG result);
// The next EnumDisplaySettings call fails with error.
void FailNextEnum(DWORD error);

struct DisplayChange {
  DWORD flags = 0;
  DWORD fields = 0;      // dmFields of the record; 0 for a null record
  DisplayMode requested;  // the mode after merging the flagged fields into the current one
  LONG result = 0;
};
std::vector<DisplayChange> DisplayChanges();
void ClearDisplayChanges();

// The desktop: system colours (all 0 by default) and the wallpaper (none).
void SetSysColor(int index, COLORREF color);
COLORREF SysColor(int index);
void SetWallpaper(std::u16string path);
std::u16string Wallpaper();
// The next SetSysColors or SystemParametersInfoW call fails with error.
void FailNextDesktopChange(DWORD error);

}  // namespace emu::user

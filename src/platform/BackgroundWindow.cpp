#include "platform/BackgroundWindow.h"

HWND FindBackgroundWindow() { return FindWindowW(kBackgroundWindowName, kBackgroundWindowName); }

DWORD ReadBackgroundWindowWord(int index) {
  HWND window = FindBackgroundWindow();
  if (!window) return 0;
  return static_cast<DWORD>(static_cast<ULONG_PTR>(GetWindowLongPtrW(window, index)) & 0xFFFFFFFFu);
}

BOOL PostBackgroundWindowMessage(UINT message, WPARAM wParam) {
  HWND window = FindBackgroundWindow();
  // The window can go away between finding and posting; some callers confirm it.
  if (!window || !IsWindow(window)) return FALSE;
  return PostMessageW(window, message, wParam, 0);
}

// The window of the product's background process ("ZoltBkGndWindow", class
// and title). Its extra bytes hold the state words the product's other parts
// read; the messages posted to it are logged by the windows face.
#pragma once
#include <vector>

#include "emu/user.h"

namespace notebook {

inline constexpr char16_t kBackgroundWindowName[] = u"ZoltBkGndWindow";

struct BackgroundWindowConfig {
  bool present = true;
  // The words at byte indexes 0, 16, 40 and 136 of the extra bytes.
  DWORD chargeStopWord = 0;
  DWORD summaryWord = 0;
  // Both batteries' monitors ready (at least 4 each).
  DWORD monitorStateWord = 0x00040004;
  DWORD backgroundStateWord = 0;
};

void InstallBackgroundWindow(const BackgroundWindowConfig& config);

// Null when the window is not there.
HWND BackgroundWindow();
// False when the window is missing or the index is not one of its words.
bool SetBackgroundWindowWord(int index, DWORD value);
// The messages posted to the window, in order.
std::vector<emu::user::PostedMessage> BackgroundWindowMessages();

}  // namespace notebook

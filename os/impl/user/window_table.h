// The windows that components registered, and the messages posted to them.
#pragma once
#include <mutex>

#include "emu/user.h"

namespace emu::user {

struct Window {
  WindowSpec definition;
  std::vector<BYTE> extra;
};

// Runs f on the window under the table's lock; false when the window is missing.
bool WithWindow(HWND window, const std::function<void(Window&)>& f);
HWND FindWindow(std::u16string_view className, bool anyClass, std::u16string_view title, bool anyTitle);
void LogPosted(const PostedMessage& message);
UINT RegisterMessage(std::u16string_view name);

}  // namespace emu::user

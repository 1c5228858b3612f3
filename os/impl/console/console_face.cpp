#include "console/console_state.h"

namespace emu::console {

bool HasConsole() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  return s.outputObject != nullptr;
}

int AllocConsoleCalls() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  return s.allocCalls;
}

std::string ConsoleText() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  return s.text;
}

COORD ScreenBufferSize() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  return s.bufferSize;
}

std::vector<DesktopRecord> CreatedDesktops() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  return s.created;
}

std::vector<std::u16string> OpenDesktops() {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  std::vector<std::u16string> names;
  for (const auto& weak : s.desktops) {
    if (auto desktop = weak.lock()) names.push_back(desktop->name());
  }
  return names;
}

void FailNextCreateDesktop(DWORD error) {
  State& s = TheState();
  std::lock_guard guard(s.lock);
  s.failNextCreateDesktop = error;
}

}  // namespace emu::console

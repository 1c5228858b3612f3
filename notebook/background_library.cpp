/*
 * Provides the two exports of the background library as functions in this process and records how
 * they are called. Installing creates the stop event and registers both library names with the
 * emulated loader. A monitor call with an empty command then blocks on that event until a "Stop"
 * call sets it. Calls may come from several threads, so the shared record is guarded by one mutex,
 * and waiters are woken through its condition variable.
 */
#include "background_library.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "drive_files.h"
#include "emu/loader.h"
#include "windows.h"

namespace notebook {
namespace {

struct MonitorState {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<MonitorCall> calls;
  unsigned sequence = 0;
  // Auto-reset: one "Stop" releases one running monitor, also when it arrives
  // before the monitor has begun to wait.
  HANDLE stop = nullptr;
  std::vector<std::u16string> jumpListRefreshes;
};

MonitorState& State() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static MonitorState& state = *new MonitorState;
  return state;
}

// Returns the call's index for Return. Entries and returns draw on one counter: a monitor enters
// as 1, its "Stop" as 2, and their returns take 3 and 4 in either order.
size_t Enter(const std::string& command) {
  auto& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.calls.push_back(MonitorCall{command, GetCurrentThreadId(), ++s.sequence, 0});
  s.changed.notify_all();
  return s.calls.size() - 1;
}

void Return(size_t index) {
  auto& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // The index is checked because a reset may have emptied the list while the call was running.
  if (index < s.calls.size()) s.calls[index].returned = ++s.sequence;
  s.changed.notify_all();
}

// Copies the handle under the lock so that the monitor waits without holding it; otherwise the
// "Stop" call could not get through Enter.
HANDLE StopEvent() {
  auto& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.stop;
}

void CALLBACK ZoltBkGndMonitor(HWND, HINSTANCE, LPSTR command, int) {
  const std::string text = command != nullptr ? command : "";
  const size_t index = Enter(text);
  HANDLE stop = StopEvent();
  // Any other command text is recorded and returns at once.
  if (text == "Stop") {
    if (stop != nullptr) SetEvent(stop);
  } else if (text.empty() && stop != nullptr) {
    WaitForSingleObject(stop, INFINITE);
  }
  Return(index);
}

void CALLBACK RefreshJumpList(HWND, HINSTANCE module, LPSTR, int) {
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  auto& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.jumpListRefreshes.emplace_back(path);
}

}  // namespace

void InstallBackgroundLibrary(const Profile& profile, Files files) {
  {
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Created unsignalled, and kept when the library is installed again.
    if (s.stop == nullptr) s.stop = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  }
  for (const char16_t* file : {kBackgroundLibrary64, kBackgroundLibrary32}) {
    emu::loader::Component component;
    component.match = profile.installDir + u"\\" + file;
    component.exports["ZoltBkGndMonitor"] = reinterpret_cast<void*>(&ZoltBkGndMonitor);
    component.exports["RefreshJumpList"] = reinterpret_cast<void*>(&RefreshJumpList);
    // With any other value of files nothing is written and the library is only registered.
    if (files == Files::Put && !PutFile(component.match, "background monitor\n")) {
      throw std::runtime_error("notebook: cannot write " + ToUtf8(component.match));
    }
    emu::loader::RegisterComponent(std::move(component));
  }
}

std::vector<MonitorCall> MonitorCalls() {
  auto& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.calls;
}

bool WaitForMonitorCalls(size_t count, unsigned timeoutMs) {
  auto& s = State();
  std::unique_lock<std::mutex> guard(s.lock);
  // Returns at once when enough calls have already entered; returned calls count too.
  return s.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return s.calls.size() >= count; });
}

std::vector<std::u16string> JumpListRefreshes() {
  auto& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.jumpListRefreshes;
}

void ResetBackgroundLibrary() {
  auto& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.calls.clear();
  s.jumpListRefreshes.clear();
  s.sequence = 0;
  // The machine's reset drops every handle, so the event is not closed here.
  s.stop = nullptr;
}

}  // namespace notebook

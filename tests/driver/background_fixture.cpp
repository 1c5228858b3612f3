#include "background_fixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "emu/loader.h"

namespace background_fixture {
namespace {

struct State {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<MonitorCall> calls;
  bool stopRequested = false;
};

State& TheState() {
  static State state;
  return state;
}

void CALLBACK ZoltBkGndMonitor(HWND, HINSTANCE, LPSTR command, int) {
  State& s = TheState();
  std::unique_lock<std::mutex> guard(s.lock);
  const size_t index = s.calls.size();
  s.calls.push_back({command != nullptr ? command : "", GetCurrentThreadId(), false});
  s.changed.notify_all();
  if (s.calls[index].command == "Stop") {
    s.stopRequested = true;
  } else {
    s.changed.wait(guard, [&] { return s.stopRequested; });
  }
  s.calls[index].returned = true;
  s.changed.notify_all();
}

}  // namespace

void PutFile(std::u16string_view path) {
  for (size_t sep = path.find(u'\\', 3); sep != std::u16string_view::npos; sep = path.find(u'\\', sep + 1)) {
    const std::u16string folder(path.substr(0, sep));
    CreateDirectoryW(folder.c_str(), nullptr);
  }
  const std::u16string file(path);
  HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_DATA, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("background fixture: cannot write a file");
  CloseHandle(h);
}

void Install(bool withExport) {
  {
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.calls.clear();
    s.stopRequested = false;
  }
  for (const char16_t* name : {u"ZOXTR64V.DLL", u"ZOXTR32V.DLL"}) {
    emu::loader::Component component;
    component.match = std::u16string(kInstallDir) + u"\\" + name;
    if (withExport) component.exports["ZoltBkGndMonitor"] = reinterpret_cast<void*>(&ZoltBkGndMonitor);
    PutFile(component.match);
    emu::loader::RegisterComponent(std::move(component));
  }
}

std::vector<MonitorCall> Calls() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.calls;
}

bool WaitForCalls(size_t count) {
  State& s = TheState();
  std::unique_lock<std::mutex> guard(s.lock);
  return s.changed.wait_for(guard, std::chrono::seconds(60), [&] { return s.calls.size() >= count; });
}

}  // namespace background_fixture

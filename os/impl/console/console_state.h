// The console and desktops of the process, shared by the API and the test face.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "emu/console.h"

namespace emu::console {

class ConsoleOutput : public core::KernelObject {
 public:
  ConsoleOutput() : KernelObject(core::ObjectKind::Other) {}
};

class DesktopObject : public core::KernelObject {
 public:
  explicit DesktopObject(std::u16string name) : KernelObject(core::ObjectKind::Other), name_(std::move(name)) {}
  const std::u16string& name() const { return name_; }

 private:
  std::u16string name_;
};

struct State {
  std::mutex lock;
  // The console's output handle, null without a console.
  HANDLE output = nullptr;
  std::shared_ptr<ConsoleOutput> outputObject;
  int allocCalls = 0;
  std::string text;
  COORD bufferSize{80, 300};
  std::vector<std::weak_ptr<DesktopObject>> desktops;
  std::vector<DesktopRecord> created;
  std::shared_ptr<DesktopObject> defaultDesktop;
  HDESK threadDesktop = nullptr;
  DWORD failNextCreateDesktop = 0;
};

State& TheState();

}  // namespace emu::console

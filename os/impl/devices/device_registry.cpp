#include "devices/device_registry.h"

#include <map>
#include <utility>

#include "core/call_log.h"
#include "emu/machine.h"
#include "win_string.h"

namespace emu::devices {
namespace {

// Keyed by the upper-cased name: device names compare without regard to case.
using DeviceMap = std::map<std::u16string, std::shared_ptr<Device>>;

struct Devices {
  std::mutex lock;
  DeviceMap byName;
  // Recording a call serialises no caller.
  core::CallLog<CallRecord> log{100000};
};

Devices& devices() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Devices& d = *new Devices;
  return d;
}

void markRemoved(const std::shared_ptr<Device>& device) {
  std::lock_guard g(device->lock);
  device->removed = true;
}

void reset() {
  auto& d = devices();
  DeviceMap old;
  {
    std::lock_guard g(d.lock);
    old.swap(d.byName);
  }
  d.log.Clear();
  for (auto& [name, device] : old) markRemoved(device);
}

struct Registrar {
  Registrar() { RegisterArea({"devices", 40, reset, nullptr, nullptr}); }
} registrar;

// Faults are set on the device as registered now; a missing name is a test's mistake.
template <class F>
void withDevice(std::u16string_view name, F f) {
  if (auto device = FindDevice(name)) {
    std::lock_guard g(device->lock);
    f(*device);
  }
}

}  // namespace

std::shared_ptr<Device> FindDevice(std::u16string_view name) {
  auto& d = devices();
  std::lock_guard g(d.lock);
  auto it = d.byName.find(ToUpper(name));
  return it == d.byName.end() ? nullptr : it->second;
}

void LogCall(CallRecord record) { devices().log.Append(std::move(record)); }

void RegisterDevice(std::u16string name, ControlHandler handler) {
  auto device = std::make_shared<Device>();
  device->name = name;
  device->handler = std::move(handler);
  std::shared_ptr<Device> old;
  {
    auto& d = devices();
    std::lock_guard g(d.lock);
    auto& slot = d.byName[ToUpper(name)];
    old = std::exchange(slot, std::move(device));
  }
  if (old) markRemoved(old);
}

void RemoveDevice(std::u16string_view name) {
  std::shared_ptr<Device> old;
  {
    auto& d = devices();
    std::lock_guard g(d.lock);
    auto it = d.byName.find(ToUpper(name));
    if (it == d.byName.end()) return;
    old = std::move(it->second);
    d.byName.erase(it);
  }
  markRemoved(old);
}

void FailOpen(std::u16string_view name, DWORD error) {
  withDevice(name, [&](Device& device) { device.openError = error; });
}

void FailNextCalls(std::u16string_view name, DWORD count, DWORD error) {
  withDevice(name, [&](Device& device) {
    device.failCalls = count;
    device.failError = error;
  });
}

std::vector<CallRecord> CallLog() { return devices().log.Read(); }

void ClearCallLog() { devices().log.Clear(); }

}  // namespace emu::devices

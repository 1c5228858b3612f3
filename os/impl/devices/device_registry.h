// The registered devices, shared by opens, calls and the test face.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "emu/devices.h"

namespace emu::devices {

struct Device {
  std::u16string name;
  ControlHandler handler;
  // Guards the fields below; never held while the handler runs.
  std::mutex lock;
  bool removed = false;
  DWORD openError = 0;
  DWORD failCalls = 0;
  DWORD failError = 0;
};

// Null when no such device is registered.
std::shared_ptr<Device> FindDevice(std::u16string_view name);
void LogCall(CallRecord record);

}  // namespace emu::devices

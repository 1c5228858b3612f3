// The devices area's plug-in point and test face: a component registers a
// device by name ("KorrZtDrv" for "\\.\KorrZtDrv") with its control handler.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "win_guid.h"
#include "win_types.h"

namespace emu::devices {

struct ControlAnswer {
  DWORD error = 0;  // ERROR_SUCCESS, or the Win32 error DeviceIoControl reports
  DWORD bytes = 0;  // bytes of output written; fewer than the output size is a short answer
};

// Runs on the caller's thread with no lock of the platform held, so a slow
// device blocks only its caller. output is a zeroed buffer of the caller's size.
using ControlHandler =
    std::function<ControlAnswer(DWORD code, std::span<const BYTE> input, std::span<BYTE> output)>;

// Names compare without regard to case; registering a name again replaces the handler.
void RegisterDevice(std::u16string name, ControlHandler handler);
// Open handles to a removed device stay open but their calls fail.
void RemoveDevice(std::u16string_view name);

// Every open of the device fails with error; 0 lets opens succeed again.
void FailOpen(std::u16string_view name, DWORD error);
// The next count calls to the device fail with error without reaching its handler.
void FailNextCalls(std::u16string_view name, DWORD count, DWORD error);

struct CallRecord {
  std::u16string device;
  DWORD code = 0;
  std::vector<BYTE> input;
  DWORD outputSize = 0;
  DWORD error = 0;  // the answer DeviceIoControl gave
  DWORD bytes = 0;
};
std::vector<CallRecord> CallLog();
void ClearCallLog();

// Device nodes, as the configuration manager and the set-up lists see them.
struct DeviceNode {
  std::u16string instanceId;  // e.g. "IDE\CDROMZOLT_DVD-RW\5&1B2C&0&1.0.0"
  GUID interfaceClass{};
  bool removable = false;
  // What an ejection request answers (CR_SUCCESS, or CR_REMOVE_VETOED with the
  // veto below); a successful one takes the node away and then calls onEjected.
  DWORD ejectResult = 0;
  int vetoType = 0;
  std::u16string vetoName;
  std::function<void()> onEjected;
  // Test face: reading the node's instance id fails with CR_FAILURE.
  bool idUnreadable = false;
};
// Answers the node's DEVINST, never 0. A reset removes every node.
DWORD AddDeviceNode(DeviceNode node);
void RemoveDeviceNode(DWORD devInst);
// The instance ids of the nodes ejected since the last reset, in order.
std::vector<std::u16string> EjectedDevices();

// The logical drives beside C:, which is always there as a fixed drive. A
// reset removes them. type is a DRIVE_* kind.
void SetLogicalDrive(char16_t letter, unsigned type);
void RemoveLogicalDrive(char16_t letter);

}  // namespace emu::devices

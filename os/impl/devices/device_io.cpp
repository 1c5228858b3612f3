// Opening "\\.\NAME" and the buffered control exchange with its handler.
#include <cstring>

#include "core/handle_table.h"
#include "devices/device_open.h"
#include "devices/device_registry.h"
#include "win_device.h"
#include "win_error.h"
#include "win_kernel.h"

namespace emu::devices {
namespace {

constexpr ACCESS_MASK kGenericRead = 0x80000000;
constexpr ACCESS_MASK kGenericWrite = 0x40000000;
constexpr ACCESS_MASK kGenericAll = 0x10000000;
constexpr ACCESS_MASK kReadData = 0x0001;
constexpr ACCESS_MASK kWriteData = 0x0002;

class DeviceHandle : public core::KernelObject {
 public:
  explicit DeviceHandle(std::shared_ptr<Device> device)
      : KernelObject(core::ObjectKind::Device), device_(std::move(device)) {}
  const std::shared_ptr<Device>& device() const { return device_; }

 private:
  std::shared_ptr<Device> device_;
};

// The data rights a handle carries once generic rights are mapped, as for files.
ACCESS_MASK dataRights(ACCESS_MASK access) {
  ACCESS_MASK rights = access & (kReadData | kWriteData);
  if (access & (kGenericRead | kGenericAll)) rights |= kReadData;
  if (access & (kGenericWrite | kGenericAll)) rights |= kWriteData;
  return rights;
}

// The access bits of a control code name the rights the handle must hold.
bool mayUse(ACCESS_MASK access, DWORD code) {
  DWORD needed = (code >> 14) & 3;
  ACCESS_MASK rights = dataRights(access);
  if ((needed & FILE_READ_ACCESS) && !(rights & kReadData)) return false;
  if ((needed & FILE_WRITE_ACCESS) && !(rights & kWriteData)) return false;
  return true;
}

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The call as the device's state lets it go: an injected failure, a removed
// device, or the handler's answer.
ControlAnswer dispatch(Device& device, DWORD code, std::span<const BYTE> input, std::span<BYTE> output) {
  ControlHandler handler;
  {
    std::lock_guard g(device.lock);
    if (device.removed) return {ERROR_DEVICE_NOT_CONNECTED, 0};
    if (device.failCalls > 0) {
      --device.failCalls;
      return {device.failError, 0};
    }
    handler = device.handler;
  }
  if (!handler) return {ERROR_INVALID_FUNCTION, 0};
  ControlAnswer answer = handler(code, input, output);
  if (answer.bytes > output.size()) answer.bytes = static_cast<DWORD>(output.size());
  // Only a success or a partial answer carries data back.
  if (answer.error != ERROR_SUCCESS && answer.error != ERROR_MORE_DATA) answer.bytes = 0;
  return answer;
}

}  // namespace

HANDLE OpenDevice(std::u16string_view name, ACCESS_MASK desiredAccess, DWORD) {
  constexpr std::u16string_view prefix = u"\\\\.\\";
  if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
  auto device = FindDevice(name);
  if (!device) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  {
    std::lock_guard g(device->lock);
    if (device->openError != 0) {
      SetLastError(device->openError);
      return INVALID_HANDLE_VALUE;
    }
  }
  return core::HandleTable::Instance().Add(std::make_shared<DeviceHandle>(device), desiredAccess);
}

}  // namespace emu::devices

BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned, LPOVERLAPPED) {
  using namespace emu::devices;
  ACCESS_MASK access = 0;
  auto handle = emu::core::HandleTable::Instance().GetAs<DeviceHandle>(hDevice, emu::core::ObjectKind::Device, &access);
  if (!handle) return fail(ERROR_INVALID_HANDLE);
  if ((!lpInBuffer && nInBufferSize) || (!lpOutBuffer && nOutBufferSize)) return fail(ERROR_NOACCESS);
  if (!lpBytesReturned) return fail(ERROR_INVALID_PARAMETER);
  *lpBytesReturned = 0;
  if (!mayUse(access, dwIoControlCode)) return fail(ERROR_ACCESS_DENIED);

  // The device works on copies, so a short answer leaves the rest of the caller's buffer untouched.
  const auto* in = static_cast<const BYTE*>(lpInBuffer);
  std::vector<BYTE> input(in, in + nInBufferSize);
  std::vector<BYTE> output(nOutBufferSize, 0);
  Device& device = *handle->device();
  ControlAnswer answer = dispatch(device, dwIoControlCode, input, output);
  if (answer.bytes) std::memcpy(lpOutBuffer, output.data(), answer.bytes);
  *lpBytesReturned = answer.bytes;
  LogCall({device.name, dwIoControlCode, std::move(input), nOutBufferSize, answer.error, answer.bytes});
  if (answer.error != ERROR_SUCCESS) return fail(answer.error);
  return TRUE;
}

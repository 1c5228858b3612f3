// Until the devices area is built, no device name resolves.
#include "devices/device_open.h"

#include "win_error.h"
#include "win_kernel.h"

namespace emu::devices {

HANDLE OpenDevice(std::u16string_view, ACCESS_MASK, DWORD) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

}  // namespace emu::devices

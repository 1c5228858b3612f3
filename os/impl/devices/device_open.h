// How CreateFileW reaches the devices area: a name of the form "\\.\NAME" is
// a device, opened here rather than on the drive.
#pragma once
#include <string_view>

#include "win_types.h"

namespace emu::devices {

// Returns a new handle to the registered device NAME, or INVALID_HANDLE_VALUE
// with the last error set (ERROR_FILE_NOT_FOUND when no such device, or what
// the device's open answered).
HANDLE OpenDevice(std::u16string_view name, ACCESS_MASK desiredAccess, DWORD shareMode);

}  // namespace emu::devices

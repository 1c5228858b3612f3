/*
 * Looks a value up in the user's key, then in the machine's, and provides the process-wide lock
 * for changing such values. Reading does not take that lock; a caller that reads, modifies and
 * writes must hold it throughout.
 */
#include "battery/DualModeBatteryValues.h"

#include "control/RegistryKeyReads.h"
#include "control/RegistrySettings.h"

namespace {

bool QueryTypedDword(HKEY key, LPCWSTR valueName, DWORD& value) {
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(data)) {
    return false;
  }
  value = data;
  return true;
}

}  // namespace

DWORD ReadDualModeBatteryValue(const CString& userKey, LPCWSTR valueName, DWORD defaultValue) {
  DWORD value = 0;
  {
    ScopedRegKey user;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, userKey, 0, KEY_READ | KEY_WRITE, user.out()) == ERROR_SUCCESS &&
        QueryTypedDword(user.get(), valueName, value)) {
      return value;
    }
  }
  ScopedRegKey machine;
  if (RegOpenProductKey(HKEY_LOCAL_MACHINE, kDualModeBatteryMachineKey, 0, KEY_READ, machine.out()) == ERROR_SUCCESS &&
      QueryTypedDword(machine.get(), valueName, value)) {
    return value;
  }
  return defaultValue;
}

std::unique_lock<std::mutex> LockDualModeBatteryValues() {
  // One mutex for all callers, held until the returned object is destroyed. It is not recursive,
  // so a thread must not ask again while holding it.
  static std::mutex lock;
  return std::unique_lock<std::mutex>(lock);
}

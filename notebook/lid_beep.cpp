/*
 * Puts the lid-beep capability into the registry and the beep state into an ini file, each only if
 * the config holds a value.
 */
#include "lid_beep.h"

#include <cstring>
#include <stdexcept>

#include "drive_files.h"
#include "windows.h"

namespace notebook {

std::u16string LidBeepIniPath(const std::u16string& installDir) { return installDir + u"\\" + kLidBeepIniFile; }

// Reports failure by its result; InstallLidBeep turns that into an exception.
bool WriteLidBeepIni(const std::u16string& installDir, int status) {
  return PutFile(LidBeepIniPath(installDir), "[LidCloseBeep]\r\nStatus=" + std::to_string(status) + "\r\n");
}

void InstallLidBeep(const LidBeepConfig& config, const std::u16string& installDir) {
  if (config.capaLidBeep) {
    HKEY key = nullptr;
    // The 64-bit flag keeps a 32-bit process from being redirected to the 32-bit view.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kLidBeepKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
      throw std::runtime_error("notebook: cannot create HKLM\\" + ToUtf8(kLidBeepKey));
    }
    BYTE data[4];
    std::memcpy(data, &*config.capaLidBeep, sizeof(data));
    const LONG set = RegSetValueExW(key, u"CapaLidBeep", 0, REG_DWORD, data, sizeof(data));
    // Closed before the result is checked, so that the throw does not leak the handle.
    RegCloseKey(key);
    if (set != ERROR_SUCCESS) throw std::runtime_error("notebook: cannot set CapaLidBeep");
  }
  if (config.iniStatus && !WriteLidBeepIni(installDir, *config.iniStatus)) {
    throw std::runtime_error("notebook: cannot write " + ToUtf8(LidBeepIniPath(installDir)));
  }
}

}  // namespace notebook

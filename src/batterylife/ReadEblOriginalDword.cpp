#include "batterylife/ReadEblOriginalDword.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"

BOOL ReadEblOriginalDword(LPCWSTR valueName, DWORD* value) {
  // The reader answers its default for a missing value: asked with two
  // defaults, only a value that is there comes back the same both times.
  const DWORD first = ReadUserOrMachineDword(kEblOriginalKey, valueName, 0);
  const DWORD second = ReadUserOrMachineDword(kEblOriginalKey, valueName, 1);
  if (first != second) return FALSE;
  *value = first;
  return TRUE;
}

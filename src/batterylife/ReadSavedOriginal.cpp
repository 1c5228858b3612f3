#include "batterylife/ReadSavedOriginal.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"

BOOL ReadSavedOriginal(LPCWSTR name, DWORD* value) {
  // The reader answers its default for a missing value; two different
  // defaults tell a missing value from a stored one.
  const DWORD read = ReadUserOrMachineDword(kEblOriginalKey, name, 0);
  if (read == 0 && ReadUserOrMachineDword(kEblOriginalKey, name, 1) != 0) return FALSE;
  *value = read;
  return TRUE;
}

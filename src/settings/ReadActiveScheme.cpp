#include "settings/ReadActiveScheme.h"

#include "settings/PowerSettingLibrary.h"

CGuid ReadActiveScheme() {
  GUID active{};
  const PowerSettingLibrary library;
  if (!library.IsLoaded()) return CGuid(active);
  GUID* returned = nullptr;
  const DWORD code = library.Call<PFN_PowerGetActiveScheme>("PowerGetActiveScheme", HKEY{}, &returned);
  // The library allocated the GUID for us; only a pointer it actually set is ours to copy and free.
  if (code == ERROR_SUCCESS && returned != nullptr) active = *returned;
  if (returned != nullptr) LocalFree(returned);
  return CGuid(active);
}

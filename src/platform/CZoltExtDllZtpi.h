// The power-scheme interface in the shape of the power library's old
// index-based scheme functions: schemes by index, settings as the old policy
// records. An instance also holds a loaded "POWRPROF.DLL" for its lifetime.
#pragma once
#include "platform/CZoltExtDll.h"
#include "windows.h"

class CZoltExtDllZtpi : public CZoltExtDll {
 public:
  // Loads "POWRPROF.DLL" from the system directory. Without it every slot
  // answers failure (the stored failure code stays the missing-library status).
  CZoltExtDllZtpi();

  // The scheme's mirror key, which the caller closes; null when the index has
  // no scheme or the key does not open.
  virtual HKEY OpenSchemeKey(UINT index, REGSAM access) = 0;
  virtual BOOL ReadGlobalPwrPolicy(GLOBAL_POWER_POLICY* policy) = 0;
  virtual BOOL WriteGlobalPwrPolicy(GLOBAL_POWER_POLICY* policy) = 0;
  // 0xFFFFFFFF (and TRUE) while the active scheme has no index.
  virtual BOOL GetActivePwrScheme(UINT* index) = 0;
  // An index without a scheme stands for the active scheme; a null policy
  // only activates.
  virtual BOOL SetActivePwrScheme(UINT index, GLOBAL_POWER_POLICY* globalPolicy, POWER_POLICY* policy) = 0;
  virtual BOOL ReadPwrScheme(UINT index, POWER_POLICY* policy) = 0;
  virtual BOOL GetCurrentPowerPolicies(GLOBAL_POWER_POLICY* globalPolicy, POWER_POLICY* policy) = 0;
  // An index without a scheme creates one and hands its new index back.
  virtual BOOL WritePwrScheme(UINT* index, LPCWSTR name, LPCWSTR description, POWER_POLICY* policy) = 0;
  // Calls back for the schemes that have an index, in the system's order.
  virtual BOOL EnumPwrSchemes(PWRSCHEMESENUMPROC callback, LPARAM context) = 0;
  virtual BOOL DeletePwrScheme(UINT index) = 0;
  virtual BOOL ReadProcessorPwrScheme(UINT index, MACHINE_PROCESSOR_POWER_POLICY* policy) = 0;
  virtual BOOL WriteProcessorPwrScheme(UINT index, MACHINE_PROCESSOR_POWER_POLICY* policy) = 0;
  // bufferChars: the size of the caller's buffer in characters.
  virtual BOOL GetSchemeName(UINT index, LPWSTR buffer, DWORD bufferChars) = 0;
  virtual BOOL SetSchemeName(UINT index, LPCWSTR name) = 0;

  // CallNtPowerInformation of the loaded library at SystemPowerCapabilities;
  // FALSE when the library or the export is missing or the call fails.
  BOOL ReadPowerCapabilities(SYSTEM_POWER_CAPABILITIES* capabilities) const;
};

// The index-based scheme interface over the power library's GUID-based
// scheme and setting functions: indexes become schemes through the scheme
// table, records become settings through the policy translation.
#pragma once
#include "platform/CGuid.h"
#include "platform/CZoltExtDllZtpi.h"

class CZoltExtDllZtpiForVista : public CZoltExtDllZtpi {
 public:
  HKEY OpenSchemeKey(UINT index, REGSAM access) override;
  BOOL ReadGlobalPwrPolicy(GLOBAL_POWER_POLICY* policy) override;
  BOOL WriteGlobalPwrPolicy(GLOBAL_POWER_POLICY* policy) override;
  BOOL GetActivePwrScheme(UINT* index) override;
  BOOL SetActivePwrScheme(UINT index, GLOBAL_POWER_POLICY* globalPolicy, POWER_POLICY* policy) override;
  BOOL ReadPwrScheme(UINT index, POWER_POLICY* policy) override;
  BOOL GetCurrentPowerPolicies(GLOBAL_POWER_POLICY* globalPolicy, POWER_POLICY* policy) override;
  BOOL WritePwrScheme(UINT* index, LPCWSTR name, LPCWSTR description, POWER_POLICY* policy) override;
  BOOL EnumPwrSchemes(PWRSCHEMESENUMPROC callback, LPARAM context) override;
  BOOL DeletePwrScheme(UINT index) override;
  BOOL ReadProcessorPwrScheme(UINT index, MACHINE_PROCESSOR_POWER_POLICY* policy) override;
  BOOL WriteProcessorPwrScheme(UINT index, MACHINE_PROCESSOR_POWER_POLICY* policy) override;
  BOOL GetSchemeName(UINT index, LPWSTR buffer, DWORD bufferChars) override;
  BOOL SetSchemeName(UINT index, LPCWSTR name) override;

  // A copy of the balanced scheme under a new GUID, mirrored with the lowest
  // free index from 10 up; the missing-scheme marker when it cannot be made
  // or its index cannot be recorded (the copy is then deleted again).
  CGuid CreateScheme();

  // The power library's codes; the no-GUID marker stands for "none".
  DWORD ReadACValueIndex(const CGuid& scheme, const CGuid& subgroup, const CGuid& setting, DWORD* value) const;
  DWORD ReadDCValueIndex(const CGuid& scheme, const CGuid& subgroup, const CGuid& setting, DWORD* value) const;
  DWORD WriteACValueIndex(const CGuid& scheme, const CGuid& subgroup, const CGuid& setting, DWORD value) const;
  DWORD WriteDCValueIndex(const CGuid& scheme, const CGuid& subgroup, const CGuid& setting, DWORD value) const;

  // ERROR_SUCCESS when every group's conversion succeeded, else
  // ERROR_INVALID_PARAMETER. Fields no group converts keep what they held.
  DWORD WritePowerPolicyToScheme(const CGuid& scheme, const POWER_POLICY& policy) const;
  DWORD ReadPowerPolicyFromScheme(POWER_POLICY& policy, const CGuid& scheme) const;
  // Fills only the member "user", for the current power source.
  DWORD ReadGlobalPolicyFromScheme(GLOBAL_POWER_POLICY& policy, const CGuid& scheme) const;

 private:
  // The stored failure code without the library, the loader's error without
  // the export, else the export's own code.
  template <class Fn, class... Args>
  DWORD CallSlot(LPCSTR name, Args... args) const {
    if (m_hModule == nullptr) return m_failureCode;
    return CallExport<Fn>(name, args...);
  }
  template <class Fn, class... Args>
  DWORD CallExport(LPCSTR name, Args... args) const {
    const Fn function = ProcAs<Fn>(GetProcAddress(m_hModule, name));
    if (function == nullptr) return GetLastError();
    return function(args...);
  }

  // The library's scheme texts come in 1024-byte buffers; one character more
  // keeps a text that fills its buffer terminated.
  static constexpr DWORD kTextBytes = 1024;
  using SchemeText = WCHAR[kTextBytes / sizeof(WCHAR) + 1];

  BOOL ReadActiveScheme(CGuid& scheme) const;
  // The scheme's name or description as the library keeps it.
  DWORD ReadSchemeText(LPCSTR exportName, const CGuid& scheme, SchemeText& text) const;
  DWORD WriteSchemeText(LPCSTR exportName, const CGuid& scheme, LPCWSTR text) const;
};

#include "platform/CZoltExtDllZtpi.h"

// Only from the system directory: a library of this name elsewhere on the
// search path must never stand in for the system's.
CZoltExtDllZtpi::CZoltExtDllZtpi() {
  m_hModule = LoadLibraryExW(u"POWRPROF.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

BOOL CZoltExtDllZtpi::ReadPowerCapabilities(SYSTEM_POWER_CAPABILITIES* capabilities) const {
  const auto call = FindExportAs<PFN_CallNtPowerInformation>("CallNtPowerInformation");
  if (call == nullptr) return FALSE;
  return call(SystemPowerCapabilities, nullptr, 0, capabilities, sizeof(*capabilities)) == STATUS_SUCCESS ? TRUE
                                                                                                        : FALSE;
}

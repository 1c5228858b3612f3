#include "platform/CZoltExtDllZtpi.h"

// Only from the system directory: a library of this name elsewhere on the
// search path must never stand in for the system's.
CZoltExtDllZtpi::CZoltExtDllZtpi() {
  m_hModule = LoadLibraryExW(u"POWRPROF.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

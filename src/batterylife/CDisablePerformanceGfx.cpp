#include "batterylife/CDisablePerformanceGfx.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "control/RegistrySettings.h"

namespace {

// int (int adapter, DWORD* activeGpu): 0 on success.
using ActiveGpuFn = int (*)(int adapter, DWORD* activeGpu);
constexpr int kLastAdapter = 10;

}  // namespace

BOOL CDisablePerformanceGfx::SaveOriginal() {
  DWORD activeGpu = 0;
  HMODULE library = LoadLibraryExW(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library != nullptr) {
    const auto readActiveGpu = ProcAs<ActiveGpuFn>(GetProcAddress(library, kActiveGpuExport));
    if (readActiveGpu != nullptr) {
      for (int adapter = 0; adapter <= kLastAdapter; ++adapter) {
        DWORD reported = 0;
        if (readActiveGpu(adapter, &reported) == 0) {
          activeGpu = reported;
          break;
        }
      }
    }
    FreeLibrary(library);
  }
  return WriteUserDword(kEblOriginalKey, GetValueName(), activeGpu);
}

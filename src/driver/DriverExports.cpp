// The module's three exports, the only symbols the module shows: the loader
// calls DllMain, the framework reads the version and asks DllGetClassObject
// for the driver class.
#include "driver/CDriverModule.h"
#include "platform/Trace.h"
#include "driver/ExceptionBarrier.h"
#include "wudf.h"

#define ZOLT_EXPORT __attribute__((visibility("default")))

extern "C" {

ZOLT_EXPORT extern const UMDF_VERSION_DATA Microsoft_WDF_UMDF_Version;
const UMDF_VERSION_DATA Microsoft_WDF_UMDF_Version = {1, 11};

ZOLT_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved) {
  BOOL result = FALSE;
  // Whatever the attach work throws fails the load instead of escaping into the loader.
  const HRESULT hr = CallWithoutThrowing(u"DllMain", [&] {
    if (dwReason == DLL_PROCESS_ATTACH) {
      DriverTraceInitialize();
      DisableThreadLibraryCalls(hInstance);
    } else if (dwReason == DLL_PROCESS_DETACH) {
      DriverTraceCleanup();
    }
    result = g_DriverModule.DllMain(dwReason, lpReserved);
    return S_OK;
  });
  if (SUCCEEDED(hr) && result) return TRUE;
  if (dwReason == DLL_PROCESS_ATTACH) {
    // A refused load leaves nothing behind: the provider's callback and the
    // language library would outlive the module's code otherwise.
    CallWithoutThrowing(u"DllMain", [&] {
      g_DriverModule.DllMain(DLL_PROCESS_DETACH, lpReserved);
      return S_OK;
    });
    DriverTraceCleanup();
  }
  return FALSE;
}

ZOLT_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return g_DriverModule.DllGetClassObject(rclsid, riid, ppv);
}

}  // extern "C"

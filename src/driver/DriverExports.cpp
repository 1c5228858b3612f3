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
  if (dwReason == DLL_PROCESS_ATTACH) {
    DriverTraceInitialize();
    DisableThreadLibraryCalls(hInstance);
  } else if (dwReason == DLL_PROCESS_DETACH) {
    DriverTraceCleanup();
  }
  BOOL result = FALSE;
  // A failure to build the controller fails the load instead of escaping into the loader.
  const HRESULT hr = CallWithoutThrowing(u"DllMain", [&] {
    result = g_DriverModule.DllMain(dwReason, lpReserved);
    return S_OK;
  });
  return SUCCEEDED(hr) ? result : FALSE;
}

ZOLT_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return g_DriverModule.DllGetClassObject(rclsid, riid, ppv);
}

}  // extern "C"

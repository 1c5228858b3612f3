// The module's exports, the only symbols the module shows: the loader calls
// DllMain, the framework reads the version and asks DllGetClassObject for the
// driver class; ZoltDescribeController is for a person looking at the machine.
#include <cstring>

#include "driver/CDriverModule.h"
#include "driver/ControllerReport.h"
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

// The controller's facts after its initialization (run now if no request ran
// it yet), as UTF-8 lines; copies at most size - 1 bytes and a NUL, and answers
// the full length, so a caller can ask again with a larger buffer.
ZOLT_EXPORT size_t ZoltDescribeController(char* buffer, size_t size) {
  std::string text;
  const HRESULT hr = CallWithoutThrowing(u"ZoltDescribeController", [&] {
    text = DescribeController(*g_DriverModule.GetController());
    return S_OK;
  });
  if (FAILED(hr)) return 0;
  if (buffer != nullptr && size > 0) {
    const size_t copied = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
  }
  return text.size();
}

}  // extern "C"

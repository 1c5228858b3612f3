// The module's exports, the only symbols the module shows: the loader calls
// DllMain, the framework reads the version and asks DllGetClassObject for the
// driver class; ZoltDescribeController and the battery-life exports are for a
// person looking at the machine and for the product's settings page.
#include <cstring>

#include "batterylife/CExtremeBatteryLife.h"
#include "driver/BatteryLifeReport.h"
#include "driver/CDriverModule.h"
#include "driver/ControllerReport.h"
#include "platform/Trace.h"
#include "driver/ExceptionBarrier.h"
#include "wudf.h"

#define ZOLT_EXPORT __attribute__((visibility("default")))

namespace {

// Copies at most size - 1 bytes and a NUL, and answers the full length, so a
// caller can ask again with a larger buffer; 0 when the text could not be made.
template <class Describe>
size_t CopyDescription(const char16_t* where, char* buffer, size_t size, Describe&& describe) {
  std::string text;
  const HRESULT hr = CallWithoutThrowing(where, [&] {
    text = describe();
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

}  // namespace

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
// it yet), as UTF-8 lines.
ZOLT_EXPORT size_t ZoltDescribeController(char* buffer, size_t size) {
  return CopyDescription(u"ZoltDescribeController", buffer, size,
                         [] { return DescribeController(*g_DriverModule.GetController()); });
}

// The battery-life items, each with its state, and what they saved, as UTF-8 lines.
ZOLT_EXPORT size_t ZoltDescribeBatteryLifeItems(char* buffer, size_t size) {
  return CopyDescription(u"ZoltDescribeBatteryLifeItems", buffer, size,
                         [] { return DescribeBatteryLifeItems(CExtremeBatteryLife::GetInstance()); });
}

// Writes an item's enable value: 0 written, 1 no item of that name, 2 the
// item is not capable here (nothing written), 3 the mode could not be made.
ZOLT_EXPORT int ZoltEnableBatteryLifeItem(LPCWSTR name, DWORD value) {
  ItemEnableResult result = ItemEnableResult::NoSuchItem;
  const HRESULT hr = CallWithoutThrowing(u"ZoltEnableBatteryLifeItem", [&] {
    result = EnableBatteryLifeItem(CExtremeBatteryLife::GetInstance(), name, value);
    return S_OK;
  });
  if (FAILED(hr)) return 3;
  return result == ItemEnableResult::Written ? 0 : result == ItemEnableResult::NoSuchItem ? 1 : 2;
}

}  // extern "C"

#include "driver/CDriverCallback.h"

#include "driver/CDeviceCallback.h"
#include "platform/Trace.h"
#include "driver/ExceptionBarrier.h"

HRESULT CDriverCallback::CreateInstance(REFIID riid, void** ppv) { return AtlCreateObject<CDriverCallback>(riid, ppv); }

HRESULT STDMETHODCALLTYPE CDriverCallback::OnInitialize(IWDFDriver* /*driver*/) { return S_OK; }

HRESULT STDMETHODCALLTYPE CDriverCallback::OnDeviceAdd(IWDFDriver* driver, IWDFDeviceInitialize* deviceInit) {
  return CallWithoutThrowing(u"OnDeviceAdd", [&] {
    // The framework device holds the device callback; the driver keeps no reference.
    CDeviceCallback* device = nullptr;
    HRESULT hr = CDeviceCallback::CreateInstance(deviceInit, driver, &device);
    if (FAILED(hr)) {
      DriverTrace(DriverTraceLevel::Error, u"OnDeviceAdd: creating the device failed, 0x%08X", hr);
      return hr;
    }
    hr = device->Configure();
    if (FAILED(hr)) DriverTrace(DriverTraceLevel::Error, u"OnDeviceAdd: configuring the device failed, 0x%08X", hr);
    return hr;
  });
}

void STDMETHODCALLTYPE CDriverCallback::OnDeinitialize(IWDFDriver* /*driver*/) {}

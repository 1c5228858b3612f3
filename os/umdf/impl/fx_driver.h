// The framework driver: it creates the one device the host adds.
#pragma once
#include <mutex>

#include "fx_device.h"
#include "fx_object.h"

namespace emu::umdf {

class FxDriver final : public FxObject<FxDriver, IWDFDriver, &IID_IWDFDriver> {
 public:
  HRESULT STDMETHODCALLTYPE CreateDevice(IWDFDeviceInitialize* deviceInit, IUnknown* callback,
                                         IWDFDevice** device) override;

  // The host's side.
  CComPtr<FxDevice> Device();
  // Gives up the device's objects and the driver's reference on it.
  void ReleaseDevice();

 private:
  std::mutex lock_;
  CComPtr<FxDevice> device_;
};

}  // namespace emu::umdf

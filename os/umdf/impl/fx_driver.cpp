#include "fx_driver.h"

#include "win_error.h"

namespace emu::umdf {

HRESULT STDMETHODCALLTYPE FxDriver::CreateDevice(IWDFDeviceInitialize* deviceInit, IUnknown* callback,
                                                 IWDFDevice** device) {
  if (deviceInit == nullptr || callback == nullptr || device == nullptr) return E_INVALIDARG;
  *device = nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  // The host adds one device.
  if (device_) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  auto* created = new FxDevice(this, callback, deviceInit->GetSynchronizationScope(),
                               deviceInit->GetPowerPolicyOwnership());
  device_ = CComPtr<FxDevice>(created);
  HandOut(created, device);
  return S_OK;
}

CComPtr<FxDevice> FxDriver::Device() {
  std::lock_guard<std::mutex> guard(lock_);
  return CComPtr<FxDevice>(device_.p);
}

void FxDriver::ReleaseDevice() {
  CComPtr<FxDevice> device;
  {
    std::lock_guard<std::mutex> guard(lock_);
    device = std::move(device_);
  }
  if (device) device->ReleaseObjects();
}

}  // namespace emu::umdf

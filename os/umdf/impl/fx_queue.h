// A framework I/O queue: it holds its callback object and hands device-control
// requests to it.
#pragma once
#include <mutex>

#include "fx_object.h"
#include "fx_request.h"

namespace emu::umdf {

class FxQueue final : public FxObject<FxQueue, IWDFIoQueue, &IID_IWDFIoQueue> {
 public:
  FxQueue(IWDFDevice* device, IUnknown* callback);

  void STDMETHODCALLTYPE GetDevice(IWDFDevice** device) override;

  // Runs the callback's OnDeviceIoControl on the calling framework thread. A
  // callback without that interface gets no call, and the host completes the
  // request with HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION).
  void Dispatch(FxRequest& request);
  // The device is going: the queue no longer reaches it and gives up its callback.
  void Detach();

 private:
  std::mutex lock_;
  IWDFDevice* device_;  // no reference: the device owns the queue
  CComPtr<IUnknown> callback_;
  CComPtr<IQueueCallbackDeviceIoControl> ioControl_;
};

}  // namespace emu::umdf

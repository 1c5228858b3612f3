#include "fx_queue.h"

#include "win_error.h"

namespace emu::umdf {

FxQueue::FxQueue(IWDFDevice* device, IUnknown* callback)
    : device_(device), callback_(CComPtr<IUnknown>(callback)) {
  callback->QueryInterface(IID_IQueueCallbackDeviceIoControl, reinterpret_cast<void**>(&ioControl_));
}

void STDMETHODCALLTYPE FxQueue::GetDevice(IWDFDevice** device) {
  if (device == nullptr) return;
  std::lock_guard<std::mutex> guard(lock_);
  HandOut(device_, device);
}

void FxQueue::Dispatch(FxRequest& request) {
  CComPtr<IQueueCallbackDeviceIoControl> callback;
  {
    std::lock_guard<std::mutex> guard(lock_);
    callback = CComPtr<IQueueCallbackDeviceIoControl>(ioControl_.p);
  }
  if (!callback) {
    request.Complete(HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION));
    return;
  }
  ULONG code = 0;
  SIZE_T inputSize = 0;
  SIZE_T outputSize = 0;
  request.GetDeviceIoControlParameters(&code, &inputSize, &outputSize);
  callback->OnDeviceIoControl(this, &request, code, inputSize, outputSize);
}

void FxQueue::Detach() {
  CComPtr<IQueueCallbackDeviceIoControl> ioControl;
  CComPtr<IUnknown> callback;
  {
    std::lock_guard<std::mutex> guard(lock_);
    device_ = nullptr;
    ioControl = std::move(ioControl_);
    callback = std::move(callback_);
  }
  // Released outside the lock: the callback's destructor may call back.
}

}  // namespace emu::umdf

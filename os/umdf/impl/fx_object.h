// What every framework object of the host shares: the reference count and
// QueryInterface of its interface chain, plus the context pointer and the
// object lock of IWDFObject.
#pragma once
#include <mutex>

#include "atl.h"
#include "wudf.h"

namespace emu::umdf {

template <class Derived, class Interface, const IID*... Iids>
class FxObject : public CComObjectImpl<Derived, Interface, &IID_IWDFObject, Iids...> {
 public:
  void STDMETHODCALLTYPE SetContext(void* context) override {
    std::lock_guard<std::mutex> guard(contextLock_);
    context_ = context;
  }
  HRESULT STDMETHODCALLTYPE GetContext(void** context) override {
    if (context == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> guard(contextLock_);
    *context = context_;
    return context_ != nullptr ? S_OK : S_FALSE;
  }
  void STDMETHODCALLTYPE Lock() override { objectLock_.lock(); }
  void STDMETHODCALLTYPE Unlock() override { objectLock_.unlock(); }

 private:
  std::mutex contextLock_;
  void* context_ = nullptr;
  std::recursive_mutex objectLock_;
};

// Answers *out with a reference for the caller.
template <class T, class U>
void HandOut(U* object, T** out) {
  if (object != nullptr) object->AddRef();
  *out = object;
}

}  // namespace emu::umdf

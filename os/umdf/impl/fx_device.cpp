#include "fx_device.h"

#include "win_error.h"

namespace emu::umdf {
namespace {

constexpr char16_t kInstanceId[] = u"ROOT\\UMDF\\0000";

HRESULT CopyText(const std::u16string& text, LPWSTR buffer, DWORD* units) {
  if (units == nullptr) return E_POINTER;
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  const DWORD capacity = *units;
  *units = needed;
  if (buffer == nullptr || capacity < needed) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  return S_OK;
}

}  // namespace

FxDevice::FxDevice(IWDFDriver* driver, IUnknown* callback, ULONG synchronizationScope, BOOL powerPolicyOwner)
    : driver_(driver),
      synchronizationScope_(synchronizationScope),
      powerPolicyOwner_(powerPolicyOwner),
      callback_(CComPtr<IUnknown>(callback)) {}

void STDMETHODCALLTYPE FxDevice::GetDriver(IWDFDriver** driver) {
  if (driver != nullptr) HandOut(driver_, driver);
}

HRESULT STDMETHODCALLTYPE FxDevice::RetrieveDeviceInstanceId(LPWSTR buffer, DWORD* units) {
  return CopyText(kInstanceId, buffer, units);
}

HRESULT STDMETHODCALLTYPE FxDevice::CreateIoQueue(IUnknown* callback, BOOL defaultQueue, ULONG dispatchType,
                                                  BOOL /*powerManaged*/, BOOL /*allowZeroLengthRequests*/,
                                                  IWDFIoQueue** queue) {
  // The host has no power states, and zero-length requests concern reads and
  // writes, which it never sends: those two settings change nothing here.
  if (callback == nullptr || queue == nullptr) return E_INVALIDARG;
  *queue = nullptr;
  // The host's framework threads dispatch in parallel only.
  if (dispatchType != WdfIoQueueDispatchParallel) return E_NOTIMPL;
  std::lock_guard<std::mutex> guard(lock_);
  if (defaultQueue && defaultQueue_ != nullptr) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  auto* created = new FxQueue(this, callback);
  queues_.emplace_back(created);
  if (defaultQueue) defaultQueue_ = created;
  HandOut(created, queue);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FxDevice::GetDefaultIoQueue(IWDFIoQueue** queue) {
  if (queue == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  HandOut(defaultQueue_, queue);
  return defaultQueue_ != nullptr ? S_OK : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
}

HRESULT STDMETHODCALLTYPE FxDevice::ConfigureRequestDispatching(IWDFIoQueue* queue, ULONG requestType,
                                                                BOOL forward) {
  std::lock_guard<std::mutex> guard(lock_);
  for (const CComPtr<FxQueue>& own : queues_) {
    if (static_cast<IWDFIoQueue*>(own.p) != queue) continue;
    if (forward) {
      dispatching_[requestType] = own.p;
    } else if (auto it = dispatching_.find(requestType); it != dispatching_.end() && it->second == own.p) {
      dispatching_.erase(it);
    }
    return S_OK;
  }
  return E_INVALIDARG;
}

FxDevice::DeviceInterface* FxDevice::FindInterface(const GUID* interfaceClass, LPCWSTR referenceString) {
  const std::u16string reference = referenceString != nullptr ? referenceString : u"";
  for (DeviceInterface& entry : interfaces_) {
    if (entry.interfaceClass == *interfaceClass && entry.referenceString == reference) return &entry;
  }
  return nullptr;
}

HRESULT STDMETHODCALLTYPE FxDevice::CreateDeviceInterface(const GUID* interfaceClass, LPCWSTR referenceString) {
  if (interfaceClass == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  if (FindInterface(interfaceClass, referenceString) != nullptr) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  interfaces_.push_back({*interfaceClass, referenceString != nullptr ? referenceString : u"", true});
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FxDevice::AssignDeviceInterfaceState(const GUID* interfaceClass, LPCWSTR referenceString,
                                                               BOOL enabled) {
  if (interfaceClass == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  DeviceInterface* entry = FindInterface(interfaceClass, referenceString);
  if (entry == nullptr) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  entry->enabled = enabled != FALSE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FxDevice::GetDeviceInterfaceState(const GUID* interfaceClass, LPCWSTR referenceString,
                                                            BOOL* enabled) {
  if (interfaceClass == nullptr || enabled == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  const DeviceInterface* entry = FindInterface(interfaceClass, referenceString);
  if (entry == nullptr) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  *enabled = entry->enabled ? TRUE : FALSE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FxDevice::SetFriendlyName(LPCWSTR name) {
  if (name == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  friendlyName_ = name;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FxDevice::RetrieveFriendlyName(LPWSTR buffer, DWORD* units) {
  std::lock_guard<std::mutex> guard(lock_);
  return CopyText(friendlyName_, buffer, units);
}

void STDMETHODCALLTYPE FxDevice::SetPnpState(ULONG property, BOOL value) {
  if (property >= kPnpProperties) return;
  std::lock_guard<std::mutex> guard(lock_);
  stagedPnpState_[property] = value;
}

BOOL STDMETHODCALLTYPE FxDevice::GetPnpState(ULONG property) {
  if (property >= kPnpProperties) return FALSE;
  std::lock_guard<std::mutex> guard(lock_);
  return pnpState_[property];
}

void STDMETHODCALLTYPE FxDevice::DiscardPnpState() {
  std::lock_guard<std::mutex> guard(lock_);
  stagedPnpState_.fill(std::nullopt);
}

HRESULT STDMETHODCALLTYPE FxDevice::CommitPnpState() {
  std::lock_guard<std::mutex> guard(lock_);
  bool any = false;
  for (size_t i = 0; i < kPnpProperties; ++i) {
    if (!stagedPnpState_[i]) continue;
    pnpState_[i] = *stagedPnpState_[i];
    stagedPnpState_[i].reset();
    any = true;
  }
  return any ? S_OK : S_FALSE;
}

HRESULT FxDevice::CallHardware(bool prepare) {
  CComPtr<IPnpCallbackHardware> hardware;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!callback_) return S_OK;
    callback_->QueryInterface(IID_IPnpCallbackHardware, reinterpret_cast<void**>(&hardware));
  }
  if (!hardware) return S_OK;
  return prepare ? hardware->OnPrepareHardware(this) : hardware->OnReleaseHardware(this);
}

HRESULT FxDevice::PrepareHardware() { return CallHardware(true); }
HRESULT FxDevice::ReleaseHardware() { return CallHardware(false); }

CComPtr<FxQueue> FxDevice::QueueFor(ULONG requestType) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = dispatching_.find(requestType);
  return CComPtr<FxQueue>(it != dispatching_.end() ? it->second : defaultQueue_);
}

std::vector<GUID> FxDevice::EnabledInterfaces() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<GUID> enabled;
  for (const DeviceInterface& entry : interfaces_) {
    if (entry.enabled) enabled.push_back(entry.interfaceClass);
  }
  return enabled;
}

void FxDevice::ReleaseObjects() {
  std::vector<CComPtr<FxQueue>> queues;
  CComPtr<IUnknown> callback;
  {
    std::lock_guard<std::mutex> guard(lock_);
    queues = std::move(queues_);
    queues_.clear();
    defaultQueue_ = nullptr;
    dispatching_.clear();
    callback = std::move(callback_);
  }
  for (CComPtr<FxQueue>& queue : queues) {
    queue->Detach();
    queue.Release();
  }
  callback.Release();
}

}  // namespace emu::umdf

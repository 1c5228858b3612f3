// The framework device: it holds its callback object, its queues, the
// request dispatching, the published device interfaces and its PnP state.
#pragma once
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fx_object.h"
#include "fx_queue.h"

namespace emu::umdf {

class FxDevice final : public FxObject<FxDevice, IWDFDevice, &IID_IWDFDevice> {
 public:
  FxDevice(IWDFDriver* driver, IUnknown* callback, ULONG synchronizationScope, BOOL powerPolicyOwner);

  void STDMETHODCALLTYPE GetDriver(IWDFDriver** driver) override;
  HRESULT STDMETHODCALLTYPE RetrieveDeviceInstanceId(LPWSTR buffer, DWORD* units) override;
  ULONG STDMETHODCALLTYPE GetSynchronizationScope() override { return synchronizationScope_; }
  BOOL STDMETHODCALLTYPE IsPowerPolicyOwner() override { return powerPolicyOwner_; }
  HRESULT STDMETHODCALLTYPE CreateIoQueue(IUnknown* callback, BOOL defaultQueue, ULONG dispatchType,
                                          BOOL powerManaged, BOOL allowZeroLengthRequests,
                                          IWDFIoQueue** queue) override;
  HRESULT STDMETHODCALLTYPE GetDefaultIoQueue(IWDFIoQueue** queue) override;
  HRESULT STDMETHODCALLTYPE ConfigureRequestDispatching(IWDFIoQueue* queue, ULONG requestType,
                                                        BOOL forward) override;
  HRESULT STDMETHODCALLTYPE CreateDeviceInterface(const GUID* interfaceClass, LPCWSTR referenceString) override;
  HRESULT STDMETHODCALLTYPE AssignDeviceInterfaceState(const GUID* interfaceClass, LPCWSTR referenceString,
                                                       BOOL enabled) override;
  HRESULT STDMETHODCALLTYPE GetDeviceInterfaceState(const GUID* interfaceClass, LPCWSTR referenceString,
                                                    BOOL* enabled) override;
  HRESULT STDMETHODCALLTYPE SetFriendlyName(LPCWSTR name) override;
  HRESULT STDMETHODCALLTYPE RetrieveFriendlyName(LPWSTR buffer, DWORD* units) override;
  void STDMETHODCALLTYPE SetPnpState(ULONG property, BOOL value) override;
  BOOL STDMETHODCALLTYPE GetPnpState(ULONG property) override;
  void STDMETHODCALLTYPE DiscardPnpState() override;
  HRESULT STDMETHODCALLTYPE CommitPnpState() override;

  // The host's side.
  HRESULT PrepareHardware();
  HRESULT ReleaseHardware();
  // The queue that takes requests of the type; empty when none does.
  CComPtr<FxQueue> QueueFor(ULONG requestType);
  std::vector<GUID> EnabledInterfaces();
  // Gives up the queues (and through them their callbacks), then the callback.
  void ReleaseObjects();

 private:
  struct DeviceInterface {
    GUID interfaceClass;
    std::u16string referenceString;
    bool enabled = true;
  };
  static constexpr size_t kPnpProperties = 3;

  DeviceInterface* FindInterface(const GUID* interfaceClass, LPCWSTR referenceString);
  HRESULT CallHardware(bool prepare);

  IWDFDriver* const driver_;  // no reference: the driver owns the device
  const ULONG synchronizationScope_;
  const BOOL powerPolicyOwner_;

  std::mutex lock_;
  CComPtr<IUnknown> callback_;
  std::vector<CComPtr<FxQueue>> queues_;
  FxQueue* defaultQueue_ = nullptr;
  std::map<ULONG, FxQueue*> dispatching_;
  std::vector<DeviceInterface> interfaces_;
  std::u16string friendlyName_;
  std::array<BOOL, kPnpProperties> pnpState_{};
  std::array<std::optional<BOOL>, kPnpProperties> stagedPnpState_{};
};

}  // namespace emu::umdf

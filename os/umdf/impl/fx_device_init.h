// The settings a driver makes before its device is created.
#pragma once
#include "atl.h"
#include "wudf.h"

namespace emu::umdf {

class FxDeviceInit final : public CComObjectImpl<FxDeviceInit, IWDFDeviceInitialize, &IID_IWDFDeviceInitialize> {
 public:
  ULONG STDMETHODCALLTYPE GetSynchronizationScope() override { return scope_; }
  void STDMETHODCALLTYPE SetSynchronizationScope(ULONG scope) override { scope_ = scope; }
  BOOL STDMETHODCALLTYPE GetPowerPolicyOwnership() override { return powerPolicyOwner_; }
  void STDMETHODCALLTYPE SetPowerPolicyOwnership(BOOL owner) override { powerPolicyOwner_ = owner; }

 private:
  // Set and read on the thread that adds the device.
  ULONG scope_ = WdfSynchronizationScopeDevice;
  BOOL powerPolicyOwner_ = FALSE;
};

}  // namespace emu::umdf

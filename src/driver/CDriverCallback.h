// The driver callback object: the framework's driver entry, through which it
// adds the device.
#pragma once
#include "atl.h"
#include "wudf.h"

class CDriverCallback final : public CComObjectImpl<CDriverCallback, IDriverEntry, &IID_IDriverEntry> {
 public:
  // The object map's creator: a new object for each call.
  static HRESULT CreateInstance(REFIID riid, void** ppv);

  HRESULT STDMETHODCALLTYPE OnInitialize(IWDFDriver* driver) override;
  HRESULT STDMETHODCALLTYPE OnDeviceAdd(IWDFDriver* driver, IWDFDeviceInitialize* deviceInit) override;
  void STDMETHODCALLTYPE OnDeinitialize(IWDFDriver* driver) override;
};

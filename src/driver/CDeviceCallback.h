// The device callback object: it creates the framework device, its queue and
// its device interface, and hosts the background monitor while the hardware
// is prepared.
#pragma once
#include "afx.h"
#include "atl.h"
#include "wudf.h"

class CIoQueueCallback;

class CDeviceCallback final
    : public CComObjectImpl<CDeviceCallback, IPnpCallbackHardware, &IID_IPnpCallbackHardware> {
 public:
  // Creates the object and the framework device. On failure nothing is handed
  // out and the object is gone.
  static HRESULT CreateInstance(IWDFDeviceInitialize* deviceInit, IWDFDriver* driver, CDeviceCallback** device);

  CDeviceCallback();
  ~CDeviceCallback();

  HRESULT Initialize(IWDFDeviceInitialize* deviceInit, IWDFDriver* driver);
  // Creates the I/O queue and publishes the device interface.
  HRESULT Configure();

  HRESULT STDMETHODCALLTYPE OnPrepareHardware(IWDFDevice* device) override;
  HRESULT STDMETHODCALLTYPE OnReleaseHardware(IWDFDevice* device) override;

  // Both always succeed, also when no monitor could run. A start while the
  // monitor of an earlier one still runs is refused (traced): one monitor at a time.
  HRESULT StartMonitor();
  HRESULT StopMonitor();
  // Loads the background library, runs its monitor export with the command,
  // and unloads the library.
  void RunMonitor(const char* command);

 private:
  static UINT MonitorThreadProc(LPVOID param);

  IWDFDevice* m_fxDevice = nullptr;               // no reference: the device owns this object
  CIoQueueCallback* m_queueCallback = nullptr;  // no reference: the framework queue holds it
  CWinThread* m_monitorThread = nullptr;         // owned
};

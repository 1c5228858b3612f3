// The I/O queue's callback: it takes the device-control requests, dispatches
// them by control code to their handlers, and completes each one.
#pragma once
#include "atl.h"
#include "driver/RequestBuffers.h"
#include "wudf.h"

class CDeviceCallback;
class CISSCConfig;

class CIoQueueCallback final
    : public CComObjectImpl<CIoQueueCallback, IQueueCallbackDeviceIoControl, &IID_IQueueCallbackDeviceIoControl> {
 public:
  // Creates the object and its framework queue; *queue is set only on success.
  static HRESULT CreateInstance(IWDFDevice* fxDevice, CDeviceCallback* device, CIoQueueCallback** queue);

  CIoQueueCallback();
  ~CIoQueueCallback();

  HRESULT Initialize(IWDFDevice* FxDevice, CDeviceCallback* MyDevice);

  // The sizes are not used: each handler asks for its buffers by minimum size.
  void STDMETHODCALLTYPE OnDeviceIoControl(IWDFIoQueue* queue, IWDFIoRequest* request, ULONG controlCode,
                                           SIZE_T inputSize, SIZE_T outputSize) override;

  // The handlers of the buffered requests.
  HRESULT OnBatteryStatus(const RequestBuffers& buffers, SIZE_T& bytes);
  HRESULT OnEblStatus(const RequestBuffers& buffers, SIZE_T& bytes);
  HRESULT OnEblSwitch(const RequestBuffers& buffers, SIZE_T& bytes);
  HRESULT OnPollNotification(const RequestBuffers& buffers, SIZE_T& bytes);
  HRESULT OnBatteryText(const RequestBuffers& buffers, SIZE_T& bytes);
  HRESULT OnBatteryNonReplaceable(const RequestBuffers& buffers, SIZE_T& bytes);
  HRESULT OnBatteryExtFlag(const RequestBuffers& buffers, SIZE_T& bytes);
  // The get and set operations of the four switch requests.
  HRESULT OnDeviceSwitches(SwitchOperation operation, DWORD inputWord, DWORD& state);
  HRESULT OnIsscSwitch(SwitchOperation operation, DWORD inputWord, DWORD& state);
  HRESULT OnAirplaneMode(SwitchOperation operation, DWORD inputWord, DWORD& state);
  HRESULT OnBatteryHealth(SwitchOperation operation, DWORD inputWord, DWORD& state);
  // The battery-health reply: bit 0 battery 1 is built in (and the firmware
  // answers), bit 1 its battery-health mode is on.
  static constexpr DWORD kBatteryHealthBuiltIn = 1;
  static constexpr DWORD kBatteryHealthOn = 2;
  void GetBatteryHealthState(DWORD inputWord, DWORD& state);
  void SetBatteryHealthState(DWORD inputWord, DWORD& state);

  // The Smart Connect reply: bit 0 it can be used, bit 1 it is switched on,
  // bit 2 the periodic-wake setting is on; after a set, bit 8 fast flash
  // standby is supported.
  static constexpr DWORD kIsscCapable = 1u << 0;
  static constexpr DWORD kIsscOn = 1u << 1;
  static constexpr DWORD kIsscAlwaysUpdated = 1u << 2;
  static constexpr DWORD kIsscFlashStandbySupported = 1u << 8;
  void GetIsscState(DWORD inputWord, DWORD& state);
  void SetIsscState(DWORD inputWord, DWORD& state);

  // The get and set operations of the device-switch and airplane-mode requests.
  HRESULT GetDeviceSwitchState(DWORD inputWord, DWORD& state);
  HRESULT SetDeviceSwitchState(DWORD inputWord, DWORD& state);
  HRESULT GetAirplaneModeState(DWORD inputWord, DWORD& state);
  HRESULT SetAirplaneModeState(DWORD inputWord, DWORD& state);

 private:
  HRESULT Dispatch(IWDFIoRequest* request, ULONG controlCode, SIZE_T& bytes);
  // Bit 0 of the output word: the byte at offset of the selected battery's extended record is nonzero.
  HRESULT ReportExtendedByte(const RequestBuffers& buffers, SIZE_T& bytes, size_t offset);
  // Bits 0 to 2 of the Smart Connect reply, as the configuration reads now.
  static void WriteIsscState(const CISSCConfig& config, DWORD& state);

  IWDFIoQueue* m_fxQueue = nullptr;       // no reference: the queue holds this object
  CDeviceCallback* m_device = nullptr;  // no reference; null: the queue has no device
};

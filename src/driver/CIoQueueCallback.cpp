#include "driver/CIoQueueCallback.h"

#include <cassert>
#include <cstring>
#include <mutex>
#include <new>

#include "battery/BatteryRecords.h"
#include "battery/CBatteryHealthMode.h"
#include "batterylife/CExtremeBatteryLife.h"
#include "batterylife/CMinBrightness.h"
#include "driver/CBatteryInfoReport.h"
#include "driver/CDeviceCallback.h"
#include "driver/CDriverModule.h"
#include "platform/Trace.h"
#include "sleep/CIFFSConfig.h"
#include "sleep/CISSCConfig.h"
#include "driver/ExceptionBarrier.h"
#include "driver/IoControlCodes.h"
#include "windows.h"

namespace {

using BufferHandler = HRESULT (CIoQueueCallback::*)(const RequestBuffers&, SIZE_T&);
using SwitchOperationHandler = HRESULT (CIoQueueCallback::*)(SwitchOperation, DWORD, DWORD&);

struct ControlCodeEntry {
  ULONG code;
  SIZE_T inputMinimum;   // 0: the handler reads no input
  SIZE_T outputMinimum;  // 0: it writes no output, or retrieves it itself after checking its input
  // One of the two: a switch request runs the get/set pattern around its operation.
  BufferHandler handler;
  SwitchOperationHandler switchOperation;
};

const ControlCodeEntry kControlCodes[] = {
    {IOCTL_ZOLT_DEVICE_SWITCHES, 4, 4, nullptr, &CIoQueueCallback::OnDeviceSwitches},
    {IOCTL_ZOLT_ISSC_SWITCH, 4, 4, nullptr, &CIoQueueCallback::OnIsscSwitch},
    {IOCTL_ZOLT_AIRPLANE_MODE, 4, 4, nullptr, &CIoQueueCallback::OnAirplaneMode},
    {IOCTL_ZOLT_BATTERY_STATUS, 4, 309, &CIoQueueCallback::OnBatteryStatus, nullptr},
    {IOCTL_ZOLT_EBL_STATUS, 0, 4, &CIoQueueCallback::OnEblStatus, nullptr},
    {IOCTL_ZOLT_EBL_SWITCH, 4, 0, &CIoQueueCallback::OnEblSwitch, nullptr},
    {IOCTL_ZOLT_BATTERY_HEALTH, 4, 4, nullptr, &CIoQueueCallback::OnBatteryHealth},
    {IOCTL_ZOLT_POLL_NOTIFICATION, 0, 4, &CIoQueueCallback::OnPollNotification, nullptr},
    // Its output's minimum depends on the text: the handler retrieves it.
    {IOCTL_ZOLT_BATTERY_TEXT, 4, 0, &CIoQueueCallback::OnBatteryText, nullptr},
    {IOCTL_ZOLT_BATTERY_NONREPLACEABLE, 4, 0, &CIoQueueCallback::OnBatteryNonReplaceable, nullptr},
    {IOCTL_ZOLT_BATTERY_EXT_FLAG, 4, 0, &CIoQueueCallback::OnBatteryExtFlag, nullptr},
};

constexpr WCHAR kNotifyMutexName[] = u"Global\\TavrinPlexaNotifyMutex";
constexpr WCHAR kNotifyEventName[] = u"Global\\TavrinPlexaNotifyEvent";
// The other process holds the mutex only while it updates; a peer that hangs
// holding it must not hold the request for ever.
constexpr DWORD kNotifyMutexWaitMs = 10000;
constexpr DWORD kNotifyObjectsExist = 1u << 0;
constexpr DWORD kNotifySignalled = 1u << 1;

constexpr DWORD kEblStatusAvailable = 1u << 0;
constexpr DWORD kEblStatusOn = 1u << 1;
constexpr BYTE kEblSwitchOn = 1;
constexpr BYTE kEblSwitchOff = 2;

constexpr DWORD kStatePresent = 1u << 0;
constexpr DWORD kStateSecondPresentBit = 1u << 1;
constexpr DWORD kAirplaneModeOn = 1u << 1;
constexpr DWORD kRequestedFirst = 1u << 8;
constexpr DWORD kRequestedSecond = 1u << 9;

// Parallel Smart Connect sets run one after the other, so that the switch in
// the registry and the driver's fast flash standby end in the same state.
std::mutex& IsscSetLock() {
  static std::mutex lock;
  return lock;
}

DWORD BitOf(DWORD word, DWORD mask) { return (word & mask) != 0 ? 1 : 0; }

const ControlCodeEntry* FindControlCode(ULONG code) {
  for (const ControlCodeEntry& entry : kControlCodes) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

}  // namespace

HRESULT CIoQueueCallback::CreateInstance(IWDFDevice* fxDevice, CDeviceCallback* device, CIoQueueCallback** queue) {
  auto* created = new (std::nothrow) CIoQueueCallback;
  if (created == nullptr) return E_OUTOFMEMORY;
  // A failing Initialize has already dropped the last reference to the object.
  const HRESULT hr = created->Initialize(fxDevice, device);
  if (FAILED(hr)) return hr;
  *queue = created;
  return S_OK;
}

CIoQueueCallback::CIoQueueCallback() { g_DriverModule.Lock(); }

CIoQueueCallback::~CIoQueueCallback() { g_DriverModule.Unlock(); }

HRESULT CIoQueueCallback::Initialize(IWDFDevice* FxDevice, CDeviceCallback* MyDevice) {
  assert(FxDevice != NULL && "FxDevice != NULL");
  assert(MyDevice != NULL && "MyDevice != NULL");
  IUnknown* self = nullptr;
  QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self));
  IWDFIoQueue* fxQueue = nullptr;
  HRESULT hr = FxDevice->CreateIoQueue(self, FALSE, WdfIoQueueDispatchParallel, TRUE, FALSE, &fxQueue);
  // When CreateIoQueue failed this was the last reference: no member is touched after it.
  self->Release();
  if (FAILED(hr)) {
    DriverTrace(DriverTraceLevel::Error, u"CreateIoQueue failed, 0x%08X", hr);
    return hr;
  }
  hr = FxDevice->ConfigureRequestDispatching(fxQueue, WdfRequestDeviceIoControl, TRUE);
  if (FAILED(hr)) {
    DriverTrace(DriverTraceLevel::Error, u"ConfigureRequestDispatching failed, 0x%08X", hr);
    fxQueue->Release();
    return hr;
  }
  m_fxQueue = fxQueue;
  m_device = MyDevice;
  fxQueue->Release();
  return S_OK;
}

void STDMETHODCALLTYPE CIoQueueCallback::OnDeviceIoControl(IWDFIoQueue* /*queue*/, IWDFIoRequest* request,
                                                           ULONG controlCode, SIZE_T /*inputSize*/,
                                                           SIZE_T /*outputSize*/) {
  SIZE_T bytes = 0;
  HRESULT hr = E_POINTER;
  if (m_device == nullptr) {
    DriverTrace(DriverTraceLevel::Error, u"request 0x%04X on a queue without device", controlCode);
  } else {
    hr = CallWithoutThrowing(u"OnDeviceIoControl", [&] {
      SIZE_T handled = 0;
      const HRESULT result = Dispatch(request, controlCode, handled);
      bytes = handled;
      return result;
    });
  }
  request->CompleteWithInformation(hr, bytes);
}

HRESULT CIoQueueCallback::Dispatch(IWDFIoRequest* request, ULONG controlCode, SIZE_T& bytes) {
  const ControlCodeEntry* entry = FindControlCode(controlCode);
  if (entry == nullptr) return S_OK;

  CComPtr<IWDFIoRequest2> request2;
  HRESULT hr = request->QueryInterface(IID_IWDFIoRequest2, reinterpret_cast<void**>(&request2));
  if (FAILED(hr)) {
    DriverTrace(DriverTraceLevel::Error, u"request 0x%04X without buffer retrieval, 0x%08X", controlCode, hr);
    return hr;
  }
  RequestBuffers buffers;
  buffers.request = request2;
  if (entry->inputMinimum != 0 &&
      FAILED(request2->RetrieveInputBuffer(entry->inputMinimum, &buffers.input, &buffers.inputSize))) {
    return E_INVALIDARG;
  }
  if (entry->outputMinimum != 0 &&
      FAILED(request2->RetrieveOutputBuffer(entry->outputMinimum, &buffers.output, &buffers.outputSize))) {
    return E_INVALIDARG;
  }
  if (entry->handler != nullptr) return (this->*entry->handler)(buffers, bytes);
  const SwitchOperationHandler operationHandler = entry->switchOperation;
  return RunSwitchRequest(buffers, bytes, [this, operationHandler](SwitchOperation operation, DWORD word, DWORD& state) {
    return (this->*operationHandler)(operation, word, state);
  });
}

HRESULT CIoQueueCallback::OnBatteryStatus(const RequestBuffers& buffers, SIZE_T& bytes) {
  const BYTE index = *static_cast<const BYTE*>(buffers.input);
  if (index >= 3) return E_INVALIDARG;
  CZoltBatteryTotal* total = g_DriverModule.GetBatteryTotal();
  total->Update();
  // Written whole: the input shares the buffer, and it has been read.
  total->GetBatteryStatus(index, static_cast<BYTE*>(buffers.output));
  bytes = battery::Status::kSize;
  return S_OK;
}

HRESULT CIoQueueCallback::OnBatteryNonReplaceable(const RequestBuffers& buffers, SIZE_T& bytes) {
  return ReportExtendedByte(buffers, bytes, battery::Extended::kNonReplaceable);
}

HRESULT CIoQueueCallback::OnBatteryExtFlag(const RequestBuffers& buffers, SIZE_T& bytes) {
  return ReportExtendedByte(buffers, bytes, battery::Extended::kExtFlag);
}

// The selector is checked before the output is retrieved; the values are
// those of the last update, copied under the combined battery's lock.
HRESULT CIoQueueCallback::ReportExtendedByte(const RequestBuffers& buffers, SIZE_T& bytes, size_t offset) {
  const BYTE selector = *static_cast<const BYTE*>(buffers.input);
  if (selector > 2) return E_INVALIDARG;
  const int index = selector == 2 ? 2 : 1;
  PVOID output = nullptr;
  SIZE_T outputSize = 0;
  if (FAILED(buffers.request->RetrieveOutputBuffer(4, &output, &outputSize))) return E_INVALIDARG;
  std::memset(output, 0, 4);
  battery::ExtendedRecord extended;
  if (!g_DriverModule.GetBatteryTotal()->GetBatteryExtInfo(index, extended.Data())) return E_INVALIDARG;
  static_cast<BYTE*>(output)[0] = extended.Data()[offset] != 0 ? 1 : 0;
  bytes = 4;
  return S_OK;
}

// A mode object that cannot be made (its events) throws out of GetInstance:
// the request fails through the barrier, and the next one tries again.
HRESULT CIoQueueCallback::OnEblStatus(const RequestBuffers& buffers, SIZE_T& bytes) {
  std::memset(buffers.output, 0, 4);
  CExtremeBatteryLife& mode = CExtremeBatteryLife::GetInstance();
  DWORD word = 0;
  if (mode.IsCapable()) word |= kEblStatusAvailable;
  if (mode.IsActive()) word |= kEblStatusOn;
  mode.GetCalculator().Record(g_DriverModule.GetBatteryTotal());
  if (mode.CanEstimate()) {
    // The brightness saving is estimated against the level the user has set now.
    if (CMinBrightness* minBrightness = mode.GetDisplaySettings().GetMinBrightness()) {
      minBrightness->StoreLevel(minBrightness->GetLevel());
    }
    // The estimate's byte holds at most 255 minutes; more reads as 255, not as its low bits.
    const LONGLONG minutes = mode.GetIncreaseTime();
    const DWORD estimate = minutes <= 0 ? 0 : minutes >= 255 ? 255 : static_cast<DWORD>(minutes);
    word |= estimate << 8;
  }
  WriteWordLe(buffers.output, word);
  bytes = 4;
  return S_OK;
}

// A refused switch, or one still under way, completes all the same: the
// status request tells the client the state. The switch writes no output; its
// byte count of 4 is capped at the client's output buffer, so a completion
// never claims bytes the client has no room for.
HRESULT CIoQueueCallback::OnEblSwitch(const RequestBuffers& buffers, SIZE_T& bytes) {
  const BYTE operation = *static_cast<const BYTE*>(buffers.input);
  if (operation == kEblSwitchOn) CExtremeBatteryLife::GetInstance().Switch(1);
  if (operation == kEblSwitchOff) CExtremeBatteryLife::GetInstance().Switch(0);
  PVOID output = nullptr;
  SIZE_T outputSize = 0;
  if (FAILED(buffers.request->RetrieveOutputBuffer(0, &output, &outputSize))) outputSize = 0;
  bytes = outputSize < 4 ? outputSize : 4;
  return S_OK;
}

HRESULT CIoQueueCallback::OnDeviceSwitches(SwitchOperation operation, DWORD inputWord, DWORD& state) {
  return operation == SwitchOperation::Set ? SetDeviceSwitchState(inputWord, state)
                                           : GetDeviceSwitchState(inputWord, state);
}

HRESULT CIoQueueCallback::GetDeviceSwitchState(DWORD, DWORD& state) {
  state = 0;
  CZoltCtrl* controller = g_DriverModule.GetController();
  if (controller->IsSwitchPresent() == 0) return S_OK;
  state = kStatePresent | kStateSecondPresentBit;
  controller->RefreshDeviceSwitches();
  state |= (controller->GetFirstSwitch() & 1) << 8;
  state |= (controller->GetSecondSwitch() & 1) << 9;
  return S_OK;
}

HRESULT CIoQueueCallback::SetDeviceSwitchState(DWORD inputWord, DWORD& state) {
  CZoltCtrl* controller = g_DriverModule.GetController();
  if (controller->IsSwitchPresent() != 0) {
    controller->SetDeviceSwitches(BitOf(inputWord, kRequestedFirst), BitOf(inputWord, kRequestedSecond));
  }
  return GetDeviceSwitchState(inputWord, state);
}

HRESULT CIoQueueCallback::OnIsscSwitch(SwitchOperation operation, DWORD inputWord, DWORD& state) {
  if (operation == SwitchOperation::Set) {
    SetIsscState(inputWord, state);
  } else {
    GetIsscState(inputWord, state);
  }
  return S_OK;
}

void CIoQueueCallback::GetIsscState(DWORD /*inputWord*/, DWORD& state) {
  const CISSCConfig config;
  WriteIsscState(config, state);
}

// The reply is the word written after the change; the get is not run again.
void CIoQueueCallback::SetIsscState(DWORD inputWord, DWORD& state) {
  const std::lock_guard<std::mutex> guard(IsscSetLock());
  CISSCConfig config;
  const DWORD requested = BitOf(inputWord, kSwitchFirstValue);
  if (config.IsCapable() != 0 && requested != (config.IsEnabled() ? 1u : 0u)) config.SetEnabled(requested);
  WriteIsscState(config, state);
  if (CIFFSConfig::GetInstance().IsSupported() != 0) state |= kIsscFlashStandbySupported;
}

void CIoQueueCallback::WriteIsscState(const CISSCConfig& config, DWORD& state) {
  state = 0;
  if (config.IsCapable() != 0) state |= kIsscCapable;
  if (config.IsEnabled()) state |= kIsscOn;
  if (config.IsAlwaysUpdatedEnabled()) state |= kIsscAlwaysUpdated;
}

HRESULT CIoQueueCallback::OnAirplaneMode(SwitchOperation operation, DWORD inputWord, DWORD& state) {
  return operation == SwitchOperation::Set ? SetAirplaneModeState(inputWord, state)
                                           : GetAirplaneModeState(inputWord, state);
}

HRESULT CIoQueueCallback::GetAirplaneModeState(DWORD, DWORD& state) {
  state = 0;
  CZoltCtrl* controller = g_DriverModule.GetController();
  if (controller->IsAirplaneModeCapable() == 0) return S_OK;
  state = kStatePresent;
  if ((controller->GetAirplaneModeStatus() & 1) != 0) state |= kAirplaneModeOn;
  return S_OK;
}

HRESULT CIoQueueCallback::SetAirplaneModeState(DWORD inputWord, DWORD& state) {
  CZoltCtrl* controller = g_DriverModule.GetController();
  if (controller->IsAirplaneModeCapable() != 0) controller->SetAirplaneMode(BitOf(inputWord, kRequestedFirst));
  return GetAirplaneModeState(inputWord, state);
}

// The event is tested after the mutex has gone back, as the other process
// expects. When the bound on the mutex passes, the other process is still
// updating: the objects are reported, and the event is left for the next poll.
HRESULT CIoQueueCallback::OnPollNotification(const RequestBuffers& buffers, SIZE_T& bytes) {
  WriteWordLe(buffers.output, 0);
  HANDLE mutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kNotifyMutexName);
  if (mutex == nullptr) return S_OK;
  HANDLE event = OpenEventW(EVENT_ALL_ACCESS, FALSE, kNotifyEventName);
  if (event == nullptr) {
    CloseHandle(mutex);
    return S_OK;
  }
  const DWORD waited = WaitForSingleObject(mutex, kNotifyMutexWaitMs);
  const bool owned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  if (owned) ReleaseMutex(mutex);
  CloseHandle(mutex);
  DWORD state = kNotifyObjectsExist;
  if (owned && WaitForSingleObject(event, 0) == WAIT_OBJECT_0) {
    state |= kNotifySignalled;
    ResetEvent(event);
  }
  CloseHandle(event);
  WriteWordLe(buffers.output, state);
  bytes = 4;
  return S_OK;
}

HRESULT CIoQueueCallback::OnBatteryHealth(SwitchOperation operation, DWORD inputWord, DWORD& state) {
  if (operation == SwitchOperation::Set) {
    SetBatteryHealthState(inputWord, state);
  } else {
    GetBatteryHealthState(inputWord, state);
  }
  return S_OK;
}

void CIoQueueCallback::GetBatteryHealthState(DWORD /*inputWord*/, DWORD& state) {
  state = 0;
  CZoltBatteryTotal* total = g_DriverModule.GetBatteryTotal();
  if (total->GetFirmwareInterface()->GetBiosBuildID() == CZoltExtDll::kMissingStatus) return;
  const CBatteryHealthMode mode(total, total->GetBattery1());
  if (!mode.IsBuiltIn()) return;
  state |= kBatteryHealthBuiltIn;
  if (mode.IsOn()) state |= kBatteryHealthOn;
}

// Acts on every built-in battery; the reply tells of battery 1 only. The
// batteries are read afresh first: the mode decides from the last update
// whether a battery is discharging, and a discharge that this mode started
// after that update would otherwise be left running by a leave.
void CIoQueueCallback::SetBatteryHealthState(DWORD inputWord, DWORD& state) {
  CZoltBatteryTotal* total = g_DriverModule.GetBatteryTotal();
  total->Update();
  const bool enter = (inputWord & kSwitchFirstValue) != 0;
  for (CZoltBattery* battery : {total->GetBattery1(), total->GetBattery2()}) {
    if (battery == nullptr) continue;
    CBatteryHealthMode mode(total, battery);
    if (!mode.IsBuiltIn()) continue;
    if (enter) {
      mode.Enter();
    } else {
      mode.Exit();
    }
  }
  GetBatteryHealthState(inputWord, state);
}

// N = 0 asks for the text's length with one unit for the terminator the
// client adds; N > 0 is the client's buffer in bytes, which must hold the text
// (sent without terminator). N is read before anything is written: the input
// shares the buffer with the output.
HRESULT CIoQueueCallback::OnBatteryText(const RequestBuffers& buffers, SIZE_T& bytes) {
  const DWORD requested = ReadWordLe(buffers.input);
  // The NLS flag is read only after the controller's first use has set it.
  CZoltBatteryTotal* total = g_DriverModule.GetBatteryTotal();
  const CBatteryInfoReport report(total, g_DriverModule.IsNLSEnabled());
  const CString text = report.GetText();
  const SIZE_T textBytes = static_cast<SIZE_T>(text.GetLength()) * sizeof(WCHAR);
  PVOID output = nullptr;
  SIZE_T outputSize = 0;
  if (requested == 0) {
    if (FAILED(buffers.request->RetrieveOutputBuffer(4, &output, &outputSize))) return E_INVALIDARG;
    WriteWordLe(output, static_cast<DWORD>(text.GetLength()) + 1);
    bytes = 4;
    return S_OK;
  }
  if (requested < textBytes) return E_INVALIDARG;
  if (FAILED(buffers.request->RetrieveOutputBuffer(textBytes, &output, &outputSize))) return E_INVALIDARG;
  std::memcpy(output, text.GetString(), textBytes);
  bytes = textBytes;
  return S_OK;
}

// The user-mode driver framework's interfaces: the framework's objects the
// driver calls (driver, device initialization, device, queue, request) and
// the callbacks the driver implements. COM-shaped: every interface derives
// from IUnknown and has an identifier; the order of the methods in each
// interface is its table layout and must not change.
#pragma once
#include "win_com.h"
#include "win_guid.h"
#include "win_types.h"

// The framework version a driver module declares in its data export
// "Microsoft_WDF_UMDF_Version".
struct UMDF_VERSION_DATA {
  DWORD MajorNumber;
  DWORD MinorNumber;
};
static_assert(sizeof(UMDF_VERSION_DATA) == 8 && offsetof(UMDF_VERSION_DATA, MinorNumber) == 4);

inline constexpr char kUmdfVersionExport[] = "Microsoft_WDF_UMDF_Version";

using PFN_DLL_GET_CLASS_OBJECT = HRESULT (*)(REFCLSID rclsid, REFIID riid, LPVOID* ppv);

enum WDF_IO_QUEUE_DISPATCH_TYPE : ULONG {
  WdfIoQueueDispatchSequential = 1,
  WdfIoQueueDispatchParallel = 2,
  WdfIoQueueDispatchManual = 3,
};

enum WDF_REQUEST_TYPE : ULONG {
  WdfRequestUndefined = 0,
  WdfRequestDeviceIoControl = 5,
};

// How the framework calls a device-initialization object's synchronization setting.
enum WDF_SYNCHRONIZATION_SCOPE : ULONG {
  WdfSynchronizationScopeNone = 0,
  WdfSynchronizationScopeDevice = 1,
  WdfSynchronizationScopeQueue = 2,
};

// Device properties that are staged with SetPnpState and take effect at CommitPnpState.
enum WDF_PNP_PROPERTY : ULONG {
  WdfPnpPropertyRemovable = 0,
  WdfPnpPropertyDisableable = 1,
  WdfPnpPropertyHidden = 2,
};

struct IWDFDriver;
struct IWDFDevice;
struct IWDFIoQueue;
struct IWDFIoRequest;

inline constexpr IID IID_IWDFObject{0x54940E62, 0x9208, 0x4591, {0xBF, 0x4E, 0xC8, 0xCC, 0x09, 0x59, 0x53, 0x33}};
inline constexpr IID IID_IWDFDriver{0xCAC0AE27, 0xFBBB, 0x4A88, {0x9C, 0xFC, 0xE6, 0xA4, 0x05, 0xF1, 0xBF, 0xD7}};
inline constexpr IID IID_IWDFDeviceInitialize{
    0x14D1F71A, 0xBA68, 0x433C, {0xAD, 0x22, 0xA5, 0x95, 0x8D, 0xCE, 0xC0, 0x2C}};
inline constexpr IID IID_IWDFDevice{0xD24B7D88, 0x9F03, 0x46B5, {0xA6, 0x38, 0xAD, 0x41, 0x71, 0x6F, 0x0C, 0x35}};
inline constexpr IID IID_IWDFIoQueue{0x4EE85779, 0xBB3D, 0x4B26, {0x98, 0x8B, 0xCB, 0x8D, 0xCE, 0xC7, 0x17, 0x8F}};
inline constexpr IID IID_IWDFIoRequest{0xC59EF567, 0x6EB4, 0x4ADF, {0x86, 0x5A, 0x06, 0x4C, 0x25, 0xEE, 0x69, 0x8E}};
inline constexpr IID IID_IWDFIoRequest2{0x1B67F4CD, 0xB278, 0x4085, {0x93, 0xE7, 0x57, 0x97, 0x0D, 0x98, 0xB9, 0x2B}};
inline constexpr IID IID_IDriverEntry{0x1BEC7499, 0x8881, 0x4F2B, {0xB0, 0x1C, 0xA1, 0xA9, 0x07, 0x30, 0x4A, 0xFC}};
inline constexpr IID IID_IPnpCallbackHardware{
    0x51433BD3, 0xC7C1, 0x4BD8, {0xB4, 0xC1, 0xAB, 0x1E, 0x03, 0x46, 0x26, 0xCC}};
inline constexpr IID IID_IQueueCallbackDeviceIoControl{
    0xC5411408, 0x0F1E, 0x4ED6, {0xA4, 0x12, 0x36, 0xDD, 0x15, 0xEE, 0xE7, 0x07}};

// What every framework object offers: one driver-owned context pointer and
// the object's own lock.
struct IWDFObject : public IUnknown {
  virtual void STDMETHODCALLTYPE SetContext(void* context) = 0;
  // S_FALSE and a null context when none was set.
  virtual HRESULT STDMETHODCALLTYPE GetContext(void** context) = 0;
  virtual void STDMETHODCALLTYPE Lock() = 0;
  virtual void STDMETHODCALLTYPE Unlock() = 0;
};

struct IWDFDeviceInitialize : public IUnknown {
  virtual ULONG STDMETHODCALLTYPE GetSynchronizationScope() = 0;
  virtual void STDMETHODCALLTYPE SetSynchronizationScope(ULONG scope) = 0;
  virtual BOOL STDMETHODCALLTYPE GetPowerPolicyOwnership() = 0;
  virtual void STDMETHODCALLTYPE SetPowerPolicyOwnership(BOOL owner) = 0;
};

struct IWDFDriver : public IWDFObject {
  // The device holds a reference on callback for its lifetime; *device gets a
  // reference for the caller.
  virtual HRESULT STDMETHODCALLTYPE CreateDevice(IWDFDeviceInitialize* deviceInit, IUnknown* callback,
                                                 IWDFDevice** device) = 0;
};

struct IWDFDevice : public IWDFObject {
  virtual void STDMETHODCALLTYPE GetDriver(IWDFDriver** driver) = 0;
  // Copies the instance id with its NUL; *units gives the buffer's capacity in
  // and the units needed out (HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) when short).
  virtual HRESULT STDMETHODCALLTYPE RetrieveDeviceInstanceId(LPWSTR buffer, DWORD* units) = 0;
  virtual ULONG STDMETHODCALLTYPE GetSynchronizationScope() = 0;
  virtual BOOL STDMETHODCALLTYPE IsPowerPolicyOwner() = 0;
  // The queue holds a reference on callback for its lifetime; *queue gets a
  // reference for the caller.
  virtual HRESULT STDMETHODCALLTYPE CreateIoQueue(IUnknown* callback, BOOL defaultQueue, ULONG dispatchType,
                                                  BOOL powerManaged, BOOL allowZeroLengthRequests,
                                                  IWDFIoQueue** queue) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDefaultIoQueue(IWDFIoQueue** queue) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConfigureRequestDispatching(IWDFIoQueue* queue, ULONG requestType,
                                                                BOOL forward) = 0;
  // Publishes an interface class (enabled); clients open the device through it.
  virtual HRESULT STDMETHODCALLTYPE CreateDeviceInterface(const GUID* interfaceClass, LPCWSTR referenceString) = 0;
  virtual HRESULT STDMETHODCALLTYPE AssignDeviceInterfaceState(const GUID* interfaceClass, LPCWSTR referenceString,
                                                               BOOL enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceInterfaceState(const GUID* interfaceClass, LPCWSTR referenceString,
                                                            BOOL* enabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFriendlyName(LPCWSTR name) = 0;
  // As RetrieveDeviceInstanceId.
  virtual HRESULT STDMETHODCALLTYPE RetrieveFriendlyName(LPWSTR buffer, DWORD* units) = 0;
  // Staged until CommitPnpState.
  virtual void STDMETHODCALLTYPE SetPnpState(ULONG property, BOOL value) = 0;
  // The committed value.
  virtual BOOL STDMETHODCALLTYPE GetPnpState(ULONG property) = 0;
  virtual void STDMETHODCALLTYPE DiscardPnpState() = 0;
  // Applies the staged properties; S_FALSE when nothing was staged.
  virtual HRESULT STDMETHODCALLTYPE CommitPnpState() = 0;
};

struct IWDFIoQueue : public IWDFObject {
  virtual void STDMETHODCALLTYPE GetDevice(IWDFDevice** device) = 0;
};

struct IWDFIoRequest : public IWDFObject {
  virtual ULONG STDMETHODCALLTYPE GetType() = 0;
  virtual void STDMETHODCALLTYPE GetDeviceIoControlParameters(ULONG* controlCode, SIZE_T* inputSize,
                                                              SIZE_T* outputSize) = 0;
  // A request is completed exactly once.
  virtual void STDMETHODCALLTYPE CompleteWithInformation(HRESULT status, SIZE_T information) = 0;
  virtual void STDMETHODCALLTYPE Complete(HRESULT status) = 0;
};

struct IWDFIoRequest2 : public IWDFIoRequest {
  // Fail for a missing buffer or one below minimumSize; then *buffer is null
  // and *size 0.
  virtual HRESULT STDMETHODCALLTYPE RetrieveInputBuffer(SIZE_T minimumSize, PVOID* buffer, SIZE_T* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE RetrieveOutputBuffer(SIZE_T minimumSize, PVOID* buffer, SIZE_T* size) = 0;
};

// The driver's callbacks.
struct IDriverEntry : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnInitialize(IWDFDriver* driver) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnDeviceAdd(IWDFDriver* driver, IWDFDeviceInitialize* deviceInit) = 0;
  virtual void STDMETHODCALLTYPE OnDeinitialize(IWDFDriver* driver) = 0;
};

// Answered by the device's callback object when it cares about its hardware.
struct IPnpCallbackHardware : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnPrepareHardware(IWDFDevice* device) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnReleaseHardware(IWDFDevice* device) = 0;
};

// Answered by a queue's callback object that takes device-control requests.
struct IQueueCallbackDeviceIoControl : public IUnknown {
  virtual void STDMETHODCALLTYPE OnDeviceIoControl(IWDFIoQueue* queue, IWDFIoRequest* request, ULONG controlCode,
                                                   SIZE_T inputSize, SIZE_T outputSize) = 0;
};

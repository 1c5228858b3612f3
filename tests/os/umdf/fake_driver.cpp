/*
 * Implements a small in-process driver whose COM objects write each lifecycle step into one
 * mutex-guarded recorder that tests read back. Install clears that recorder, creates the module's
 * file and registers the exports with the loader; a host then gets from GetClassObject to Factory
 * to DriverEntry, and OnDeviceAdd builds the device, its queue and its interface. Requests
 * arriving at the queue go to the handler the test supplied. Install has to run before the host
 * starts, because the callbacks read their options from the recorder at the time they are called.
 */
#include "fake_driver.h"

#include <stdexcept>

#include "atl.h"
#include "emu/loader.h"
#include "windows.h"

namespace fake_driver {
namespace {

struct Recorder {
  // Guards both fields below, since request callbacks can run on several threads at once. It is
  // not recursive, so code holding it must not call Record.
  std::mutex lock;
  std::vector<std::string> events;
  Options options;
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

void Record(std::string event) {
  std::lock_guard<std::mutex> guard(TheRecorder().lock);
  TheRecorder().events.push_back(std::move(event));
}

// Returns a copy so the lock is free again before a test's handler runs. Calling the handler under
// the lock would serialize parallel requests and block Record.
Options CurrentOptions() {
  std::lock_guard<std::mutex> guard(TheRecorder().lock);
  return TheRecorder().options;
}

class QueueCallback final
    : public CComObjectImpl<QueueCallback, IQueueCallbackDeviceIoControl, &IID_IQueueCallbackDeviceIoControl> {
 public:
  ~QueueCallback() { Record("queue callback destroyed"); }
  void STDMETHODCALLTYPE OnDeviceIoControl(IWDFIoQueue* queue, IWDFIoRequest* request, ULONG code, SIZE_T inSize,
                                           SIZE_T outSize) override {
    const Options options = CurrentOptions();
    if (options.onIoControl) {
      options.onIoControl(queue, request, code, inSize, outSize);
    } else {
      // With no handler set, the request still has to be completed here, or its client would be
      // left waiting.
      request->CompleteWithInformation(S_OK, 0);
    }
  }
};

class DeviceCallback final
    : public CComObjectImpl<DeviceCallback, IPnpCallbackHardware, &IID_IPnpCallbackHardware> {
 public:
  ~DeviceCallback() { Record("device callback destroyed"); }
  HRESULT STDMETHODCALLTYPE OnPrepareHardware(IWDFDevice*) override {
    Record("OnPrepareHardware");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnReleaseHardware(IWDFDevice*) override {
    Record("OnReleaseHardware");
    return S_OK;
  }
};

class DriverEntry final : public CComObjectImpl<DriverEntry, IDriverEntry, &IID_IDriverEntry> {
 public:
  ~DriverEntry() { Record("driver entry destroyed"); }
  HRESULT STDMETHODCALLTYPE OnInitialize(IWDFDriver*) override {
    Record("OnInitialize");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDeviceAdd(IWDFDriver* driver, IWDFDeviceInitialize* init) override {
    Record("OnDeviceAdd");
    init->SetSynchronizationScope(WdfSynchronizationScopeNone);
    init->SetPowerPolicyOwnership(TRUE);
    auto* deviceCallback = new DeviceCallback;
    // This reference spans CreateDevice; after the Release below, only references taken by the
    // framework keep the callback alive. The queue callback follows the same pattern.
    deviceCallback->AddRef();
    IWDFDevice* device = nullptr;
    HRESULT hr = driver->CreateDevice(init, deviceCallback, &device);
    deviceCallback->Release();
    if (FAILED(hr)) return hr;
    auto* queueCallback = new QueueCallback;
    queueCallback->AddRef();
    IWDFIoQueue* queue = nullptr;
    hr = device->CreateIoQueue(queueCallback, FALSE, WdfIoQueueDispatchParallel, TRUE, FALSE, &queue);
    queueCallback->Release();
    // Each step runs only if the one before it succeeded, while the queue and device pointers are
    // released on success and failure alike.
    if (SUCCEEDED(hr)) hr = device->ConfigureRequestDispatching(queue, WdfRequestDeviceIoControl, TRUE);
    if (queue != nullptr) queue->Release();
    if (SUCCEEDED(hr)) hr = device->CreateDeviceInterface(&kInterfaceClass, nullptr);
    device->Release();
    if (FAILED(hr)) return hr;
    // The configured result comes last, so a failure chosen by a test leaves a fully built device
    // for the host to take down.
    return CurrentOptions().deviceAddResult;
  }
  void STDMETHODCALLTYPE OnDeinitialize(IWDFDriver*) override { Record("OnDeinitialize"); }
};

HRESULT CreateDriverEntry(REFIID riid, void** ppv) { return AtlCreateObject<DriverEntry>(riid, ppv); }

class Factory final : public CComObjectImpl<Factory, IClassFactory, &IID_IClassFactory> {
 public:
  ~Factory() { Record("factory destroyed"); }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return CreateDriverEntry(riid, ppv);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualCLSID(rclsid, kDriverClass)) return CLASS_E_CLASSNOTAVAILABLE;
  return AtlCreateObject<Factory>(riid, ppv);
}

// Has static storage because the registered export is its address; Install changes the value in
// place.
UMDF_VERSION_DATA g_version{1, 11};

void PutFile(std::u16string_view path) {
  // The search starts at index 3, past the drive's "C:\", so the first folder created is
  // C:\Windows and the last is the one holding the file. Results of CreateDirectoryW are ignored
  // because a folder may already exist; one that is really missing makes CreateFileW fail below.
  for (size_t sep = path.find(u'\\', 3); sep != std::u16string_view::npos; sep = path.find(u'\\', sep + 1)) {
    const std::u16string folder(path.substr(0, sep));
    CreateDirectoryW(folder.c_str(), nullptr);
  }
  const std::u16string file(path);
  HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_DATA, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("fake driver: cannot write its file");
  CloseHandle(h);
}

}  // namespace

void Install(Options options) {
  {
    std::lock_guard<std::mutex> guard(TheRecorder().lock);
    TheRecorder().events.clear();
    g_version = options.version;
    TheRecorder().options = options;
  }
  PutFile(kModulePath);
  emu::loader::Component component;
  component.match = kModulePath;
  // Leaving this export out is how a test gets a module that carries no version.
  if (options.versionExport) component.exports[kUmdfVersionExport] = &g_version;
  component.exports["DllGetClassObject"] = reinterpret_cast<void*>(&GetClassObject);
  component.dllMain = [](HMODULE, DWORD reason) {
    if (reason == DLL_PROCESS_ATTACH) Record("attach");
    if (reason == DLL_PROCESS_DETACH) Record("detach");
    return TRUE;
  };
  emu::loader::RegisterComponent(std::move(component));
}

std::vector<std::string> Events() {
  std::lock_guard<std::mutex> guard(TheRecorder().lock);
  return TheRecorder().events;
}

}  // namespace fake_driver

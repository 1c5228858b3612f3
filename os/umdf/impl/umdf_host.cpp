#include "emu/umdf_host.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "emu/loader.h"
#include "fault_log.h"
#include "framework_threads.h"
#include "fx_device_init.h"
#include "fx_driver.h"
#include "fx_request.h"
#include "win_error.h"
#include "win_file.h"
#include "win_kernel.h"
#include "win_loader.h"
#include "wudf.h"

namespace emu::umdf {
namespace {

constexpr DWORD kSupportedMajor = 1;
constexpr DWORD kSupportedMinor = 11;

void PutPlaceholderFile(std::u16string_view path) {
  for (size_t sep = path.find(u'\\', 3); sep != std::u16string_view::npos; sep = path.find(u'\\', sep + 1)) {
    const std::u16string folder(path.substr(0, sep));
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      throw std::runtime_error("umdf host: cannot create the driver's folder");
    }
  }
  const std::u16string file(path);
  HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_DATA, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("umdf host: cannot write the driver's file");
  static constexpr char kContent[] = "user-mode driver module\n";
  DWORD written = 0;
  const BOOL ok = WriteFile(h, kContent, sizeof(kContent) - 1, &written, nullptr);
  CloseHandle(h);
  if (!ok) throw std::runtime_error("umdf host: cannot write the driver's file");
}

HRESULT LastErrorResult() {
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

IoResult Failed(HRESULT status, size_t outputSize) {
  IoResult result;
  result.status = status;
  result.output.assign(outputSize, 0);
  return result;
}

}  // namespace

// What a started host holds, in the order it was acquired.
struct LoadedDriver {
  HMODULE module = nullptr;
  CComPtr<IClassFactory> factory;
  CComPtr<IDriverEntry> entry;
  CComPtr<FxDriver> driver;
  CComPtr<FxDevice> device;
  bool initialized = false;
  bool prepared = false;
  std::unique_ptr<FrameworkThreads> threads;
};

struct Host::State {
  std::mutex lock;
  std::condition_variable idle;
  bool running = false;
  size_t callbacksInFlight = 0;
  LoadedDriver loaded;
  const std::shared_ptr<FaultLog> faults = std::make_shared<FaultLog>();
};

namespace {

// Undoes what was acquired, newest first: hardware, driver, framework
// threads, the framework's references, then the module.
void Unload(LoadedDriver& loaded) {
  if (loaded.prepared) loaded.device->ReleaseHardware();
  if (loaded.initialized) loaded.entry->OnDeinitialize(loaded.driver.p);
  loaded.threads.reset();
  if (loaded.driver) loaded.driver->ReleaseDevice();
  loaded.device.Release();
  loaded.entry.Release();
  loaded.driver.Release();
  loaded.factory.Release();
  if (loaded.module != nullptr) FreeLibrary(loaded.module);
  loaded = LoadedDriver{};
}

HRESULT Load(std::u16string_view modulePath, const CLSID& driverClass, LoadedDriver& loaded) {
  const std::u16string path(modulePath);
  loaded.module = LoadLibraryW(path.c_str());
  if (loaded.module == nullptr) return LastErrorResult();

  FARPROC versionExport = GetProcAddress(loaded.module, kUmdfVersionExport);
  if (versionExport == nullptr) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  UMDF_VERSION_DATA version{};
  std::memcpy(&version, reinterpret_cast<const void*>(versionExport), sizeof(version));
  if (version.MajorNumber != kSupportedMajor || version.MinorNumber > kSupportedMinor) {
    return HRESULT_FROM_WIN32(ERROR_REVISION_MISMATCH);
  }

  auto getClassObject = ProcAs<PFN_DLL_GET_CLASS_OBJECT>(GetProcAddress(loaded.module, "DllGetClassObject"));
  if (getClassObject == nullptr) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  HRESULT hr = getClassObject(driverClass, IID_IClassFactory, reinterpret_cast<void**>(&loaded.factory));
  if (FAILED(hr)) return hr;
  if (!loaded.factory) return E_POINTER;
  hr = loaded.factory->CreateInstance(nullptr, IID_IDriverEntry, reinterpret_cast<void**>(&loaded.entry));
  if (FAILED(hr)) return hr;
  if (!loaded.entry) return E_POINTER;

  auto* driver = new FxDriver;
  loaded.driver = CComPtr<FxDriver>(driver);
  hr = loaded.entry->OnInitialize(driver);
  if (FAILED(hr)) return hr;
  loaded.initialized = true;

  CComPtr<FxDeviceInit> deviceInit = CComPtr<FxDeviceInit>(new FxDeviceInit);
  hr = loaded.entry->OnDeviceAdd(driver, deviceInit.p);
  if (FAILED(hr)) return hr;
  loaded.device = driver->Device();

  loaded.threads = std::make_unique<FrameworkThreads>(kFrameworkThreadCount);
  if (loaded.device) {
    hr = loaded.device->PrepareHardware();
    if (FAILED(hr)) return hr;
    loaded.prepared = true;
  }
  return S_OK;
}

}  // namespace

void InstallDriver(const std::filesystem::path& sharedObject, std::u16string_view modulePath) {
  PutPlaceholderFile(modulePath);
  emu::loader::RegisterNativeModule(std::u16string(modulePath), sharedObject);
}

Host::Host() : state_(std::make_shared<State>()) {}

Host::~Host() { Stop(); }

HRESULT Host::Start(std::u16string_view modulePath, const CLSID& driverClass) {
  std::lock_guard<std::mutex> guard(state_->lock);
  if (state_->running) return HRESULT_FROM_WIN32(ERROR_SERVICE_ALREADY_RUNNING);
  LoadedDriver loaded;
  const HRESULT hr = Load(modulePath, driverClass, loaded);
  if (FAILED(hr)) {
    Unload(loaded);
    return hr;
  }
  state_->loaded = std::move(loaded);
  state_->running = true;
  return S_OK;
}

void Host::Stop() {
  LoadedDriver loaded;
  {
    std::unique_lock<std::mutex> guard(state_->lock);
    if (!state_->running) return;
    state_->running = false;
    // No new request gets in; the ones in their callbacks finish first.
    state_->idle.wait(guard, [this] { return state_->callbacksInFlight == 0; });
    loaded = std::move(state_->loaded);
    state_->loaded = LoadedDriver{};
  }
  Unload(loaded);
}

bool Host::IsRunning() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->running;
}

std::vector<GUID> Host::DeviceInterfaces() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  if (!state_->running || !state_->loaded.device) return {};
  return state_->loaded.device->EnabledInterfaces();
}

std::unique_ptr<Client> Host::Open(const GUID& interfaceClass) {
  for (const GUID& published : DeviceInterfaces()) {
    if (published == interfaceClass) return std::make_unique<Client>(state_);
  }
  return nullptr;
}

std::vector<std::string> Host::Faults() const { return state_->faults->All(); }

Client::Client(std::shared_ptr<Host::State> state) : state_(std::move(state)) {}

IoResult Client::DeviceIoControl(ULONG code, std::span<const BYTE> input, size_t outputSize) {
  Host::State& state = *state_;
  FxRequest* request = nullptr;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || !state.loaded.device) {
      return Failed(HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED), outputSize);
    }
    CComPtr<FxQueue> found = state.loaded.device->QueueFor(WdfRequestDeviceIoControl);
    if (!found) return Failed(HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION), outputSize);
    FxQueue* queue = found.p;
    queue->AddRef();  // the framework thread's
    request = new FxRequest(state.faults, code, input, outputSize);
    request->AddRef();  // the client's
    request->AddRef();  // the framework thread's
    ++state.callbacksInFlight;
    std::shared_ptr<Host::State> keep = state_;
    state.loaded.threads->Post([keep, queue, request] {
      try {
        queue->Dispatch(*request);
      } catch (...) {
        keep->faults->Add("an exception escaped the queue's callback");
      }
      request->CallbackReturned();
      request->Release();
      queue->Release();
      {
        std::lock_guard<std::mutex> inner(keep->lock);
        --keep->callbacksInFlight;
      }
      keep->idle.notify_all();
    });
  }
  IoResult result = request->WaitForCompletion();
  request->Release();
  return result;
}

}  // namespace emu::umdf

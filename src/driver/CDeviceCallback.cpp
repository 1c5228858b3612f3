#include "driver/CDeviceCallback.h"

#include <new>
#include <string>

#include "driver/CDriverModule.h"
#include "driver/CIoQueueCallback.h"
#include "driver/DriverGuids.h"
#include "platform/Trace.h"
#include "driver/ExceptionBarrier.h"

namespace {

using ZoltBkGndMonitorFunc = void(CALLBACK*)(HWND window, HINSTANCE instance, LPSTR command, int show);

constexpr WCHAR kBackgroundLibrary64[] = u"ZOXTR64V.DLL";
constexpr WCHAR kBackgroundLibrary32[] = u"ZOXTR32V.DLL";

}  // namespace

HRESULT CDeviceCallback::CreateInstance(IWDFDeviceInitialize* deviceInit, IWDFDriver* driver,
                                        CDeviceCallback** device) {
  auto* created = new (std::nothrow) CDeviceCallback;
  if (created == nullptr) return E_OUTOFMEMORY;
  // A failing Initialize has already dropped the last reference to the object.
  const HRESULT hr = created->Initialize(deviceInit, driver);
  if (FAILED(hr)) return hr;
  *device = created;
  return S_OK;
}

CDeviceCallback::CDeviceCallback() { g_DriverModule.Lock(); }

CDeviceCallback::~CDeviceCallback() {
  delete m_monitorThread;
  g_DriverModule.Unlock();
}

HRESULT CDeviceCallback::Initialize(IWDFDeviceInitialize* deviceInit, IWDFDriver* driver) {
  deviceInit->SetSynchronizationScope(WdfSynchronizationScopeNone);
  deviceInit->SetPowerPolicyOwnership(TRUE);

  IUnknown* self = nullptr;
  QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self));
  IWDFDevice* fxDevice = nullptr;
  const HRESULT hr = driver->CreateDevice(deviceInit, self, &fxDevice);
  // When CreateDevice failed this was the last reference: no member is touched after it.
  self->Release();
  if (FAILED(hr)) {
    DriverTrace(DriverTraceLevel::Error, u"CreateDevice failed, 0x%08X", hr);
    return hr;
  }
  m_fxDevice = fxDevice;
  fxDevice->Release();
  return hr;
}

HRESULT CDeviceCallback::Configure() {
  HRESULT hr = CIoQueueCallback::CreateInstance(m_fxDevice, this, &m_queueCallback);
  if (FAILED(hr)) {
    DriverTrace(DriverTraceLevel::Error, u"creating the I/O queue failed, 0x%08X", hr);
    return hr;
  }
  hr = m_fxDevice->CreateDeviceInterface(&GUID_DEVINTERFACE_ZOLT, nullptr);
  if (FAILED(hr)) {
    DriverTrace(DriverTraceLevel::Error, u"CreateDeviceInterface failed, 0x%08X", hr);
    return hr;
  }
  m_fxDevice->CommitPnpState();
  return hr;
}

HRESULT STDMETHODCALLTYPE CDeviceCallback::OnPrepareHardware(IWDFDevice* /*device*/) { return StartMonitor(); }

HRESULT STDMETHODCALLTYPE CDeviceCallback::OnReleaseHardware(IWDFDevice* /*device*/) { return StopMonitor(); }

HRESULT CDeviceCallback::StartMonitor() {
  CallWithoutThrowing(u"StartMonitor", [this] {
    if (m_monitorThread != nullptr) {
      // A second preparation without a release: the monitor already runs, and
      // waiting for it here would hold this framework thread until a release
      // that cannot come while it waits.
      if (WaitForSingleObject(m_monitorThread->m_hThread, 0) == WAIT_TIMEOUT) {
        DriverTrace(DriverTraceLevel::Warning, u"the monitor already runs: second start refused");
        return S_OK;
      }
      // The monitor of an earlier preparation has ended; its thread object goes now.
      delete m_monitorThread;
      m_monitorThread = nullptr;
    }
    CWinThread* thread =
        AfxBeginThread(&CDeviceCallback::MonitorThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr);
    if (thread == nullptr) {
      DriverTrace(DriverTraceLevel::Error, u"the monitor thread could not be started");
      return S_OK;
    }
    m_monitorThread = thread;
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    return S_OK;
  });
  return S_OK;
}

HRESULT CDeviceCallback::StopMonitor() {
  CallWithoutThrowing(u"StopMonitor", [this] {
    if (m_monitorThread != nullptr) {
      RunMonitor("Stop");
      WaitForSingleObject(m_monitorThread->m_hThread, INFINITE);
    }
    return S_OK;
  });
  return S_OK;
}

UINT CDeviceCallback::MonitorThreadProc(LPVOID param) {
  auto* self = static_cast<CDeviceCallback*>(param);
  CallWithoutThrowing(u"MonitorThreadProc", [self] {
    self->RunMonitor("");
    return S_OK;
  });
  return 0;
}

void CDeviceCallback::RunMonitor(const char* command) {
  CZoltCtrl* controller = g_DriverModule.GetController();
  const CString installPath = controller->GetInstallPath();
  // Without an install directory the path would name the drive's root (or a
  // folder of the search path): nothing is loaded then.
  if (installPath.IsEmpty()) {
    DriverTrace(DriverTraceLevel::Error, u"no install path: background library not loaded");
    return;
  }
  const WCHAR* fileName = controller->IsNativeX64() ? kBackgroundLibrary64 : kBackgroundLibrary32;
  const std::u16string path = FormatText(u"%s\\%s", installPath, fileName);
  HMODULE library = LoadLibraryW(path.c_str());
  if (library == nullptr) {
    DriverTrace(DriverTraceLevel::Error, u"background library %s not loaded, error %u", path, GetLastError());
    return;
  }
  auto monitor = ProcAs<ZoltBkGndMonitorFunc>(GetProcAddress(library, "ZoltBkGndMonitor"));
  if (monitor != nullptr) {
    std::string text(command);
    monitor(nullptr, library, text.data(), 0);
  }
  FreeLibrary(library);
}

#include "driver/CDriverModule.h"

#include <new>
#include <stdexcept>

#include "control/RegistrySettings.h"
#include "driver/CDriverCallback.h"
#include "driver/DriverGuids.h"
#include "platform/Trace.h"
#include "platform/LanguageResources.h"

CDriverModule g_DriverModule;

CDriverObjectMap::CDriverObjectMap() : m_entries{{&CLSID_ZoltDriver, &CDriverCallback::CreateInstance}} {}

CDriverModule::CDriverModule() : CAtlDllModule(m_entries) {}

// The controller goes first, then the combined battery; then the module base
// terminates.
CDriverModule::~CDriverModule() {
  m_controller.reset();
  m_batteryTotal.reset();
}

BOOL CDriverModule::DllMain(DWORD dwReason, LPVOID lpReserved) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    InitializeInstance();
  } else if (dwReason == DLL_PROCESS_DETACH) {
    FreeLanguageResources();
  }
  return CAtlDllModule::DllMain(dwReason, lpReserved);
}

void CDriverModule::InitializeInstance() {
  m_controller = std::make_unique<CZoltCtrl>();
  if (!LoadLanguageResourceDll(m_controller->GetInstallPath(), CString(u"ZOXRT64V.dll"), m_languageFolder)) {
    DriverTrace(DriverTraceLevel::Error, u"language resources not loaded (folder %s)", m_languageFolder);
  }
  UseLanguageResources();
}

CZoltCtrl* CDriverModule::GetController() {
  // A throw out of call_once would let the next caller run the steps that did
  // complete a second time, so the once-step keeps its failure instead.
  std::call_once(m_controllerOnce, [this] {
    try {
      m_controller->Initialize();
      m_nls = IsNLS();
      m_controllerInitialized = TRUE;
    } catch (CException* e) {
      // Class-library exceptions are deleted by their catcher, so callers get a copy they may share.
      const bool outOfMemory = dynamic_cast<CMemoryException*>(e) != nullptr;
      e->Delete();
      m_controllerFailure = outOfMemory
                                ? std::make_exception_ptr(std::bad_alloc())
                                : std::make_exception_ptr(std::runtime_error("the controller's initialization failed"));
    } catch (...) {
      m_controllerFailure = std::current_exception();
    }
  });
  if (m_controllerFailure) std::rethrow_exception(m_controllerFailure);
  return m_controller.get();
}

// The battery guard may take the controller's; the controller never takes this one.
CZoltBatteryTotal* CDriverModule::GetBatteryTotal() {
  std::call_once(m_batteryTotalOnce, [this] {
    CZoltCtrl* controller = GetController();
    // The batteries read through the controller's firmware interface, which
    // lives as long as the module does.
    auto total = std::make_unique<CZoltBatteryTotal>(controller->GetFirmwareInterface());
    total->Update();
    m_batteryTotal = std::move(total);
  });
  return m_batteryTotal.get();
}

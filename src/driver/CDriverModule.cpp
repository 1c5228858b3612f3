#include "driver/CDriverModule.h"

#include "control/RegistrySettings.h"
#include "driver/CDriverCallback.h"
#include "driver/DriverGuids.h"
#include "platform/Trace.h"
#include "platform/LanguageResources.h"

CDriverModule g_DriverModule;

CDriverObjectMap::CDriverObjectMap() : m_entries{{&CLSID_ZoltDriver, &CDriverCallback::CreateInstance}} {}

CDriverModule::CDriverModule() : CAtlDllModule(m_entries) {}

// The controller goes first, then the combined battery (and the firmware
// interface it reads through); then the module base terminates.
CDriverModule::~CDriverModule() {
  m_controller.reset();
  m_batteryTotal.reset();
  m_batteryFirmware.reset();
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
  std::call_once(m_controllerOnce, [this] {
    m_controller->Initialize();
    m_controllerInitialized = TRUE;
    m_nls = IsNLS();
  });
  return m_controller.get();
}

// The battery guard may take the controller's; the controller never takes this one.
CZoltBatteryTotal* CDriverModule::GetBatteryTotal() {
  std::call_once(m_batteryTotalOnce, [this] {
    CZoltCtrl* controller = GetController();
    m_batteryFirmware = std::make_unique<CZoltExtDllQkpwr>(controller->GetInstallPath());
    auto total = std::make_unique<CZoltBatteryTotal>(m_batteryFirmware.get());
    total->Update();
    m_batteryTotal = std::move(total);
  });
  return m_batteryTotal.get();
}

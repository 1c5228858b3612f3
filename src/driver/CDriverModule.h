// The process-wide module object: the module base with the driver's object
// map, and the owner of the power controller, which it hands out fully
// initialized.
#pragma once
#include <exception>
#include <memory>
#include <mutex>

#include "afx.h"
#include "atl.h"
#include "battery/CZoltBatteryTotal.h"
#include "control/CZoltCtrl.h"

// Built before the module base, which keeps a view of it.
struct CDriverObjectMap {
  AtlObjectMapEntry m_entries[1];
  CDriverObjectMap();
};

class CDriverModule : private CDriverObjectMap, public CAtlDllModule {
 public:
  CDriverModule();
  ~CDriverModule() override;

  // Process attach runs InitializeInstance, detach unloads the language resources.
  BOOL DllMain(DWORD dwReason, LPVOID lpReserved) override;
  // Creates the controller (not yet fully initialized) and loads the language resources.
  void InitializeInstance();

  // The controller after its full initialization, which runs once per process;
  // a caller that comes while it runs waits for it. When the initialization
  // threw, it is not run again: every caller gets that failure thrown.
  CZoltCtrl* GetController();
  BOOL IsControllerInitialized() const { return m_controllerInitialized; }
  // The combined battery, created and updated once at first use (a caller
  // that comes meanwhile waits); the same object for the module's life.
  CZoltBatteryTotal* GetBatteryTotal();
  // The NLS switch as read when the controller was initialized.
  BOOL IsNLSEnabled() const { return m_nls; }
  // The folder the language resources came from; empty before InitializeInstance.
  const CString& GetLanguageFolder() const { return m_languageFolder; }

 private:
  std::unique_ptr<CZoltCtrl> m_controller;
  std::once_flag m_controllerOnce;
  std::exception_ptr m_controllerFailure;
  std::unique_ptr<CZoltBatteryTotal> m_batteryTotal;
  std::once_flag m_batteryTotalOnce;
  BOOL m_controllerInitialized = FALSE;
  BOOL m_nls = FALSE;
  CString m_languageFolder;
};

extern CDriverModule g_DriverModule;

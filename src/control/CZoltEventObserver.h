// The named events through which the maker's processes tell each other that a
// feature was switched on or off. The observer creates (or opens) all of them
// on first use and holds them while the module is loaded, so that the names
// exist for the other processes; it never sets, resets or waits on them itself.
#pragma once
#include <memory>
#include <vector>

#include "afx.h"

class CZoltEventObserver {
 public:
  // Built on the first call, also when first calls arrive in parallel; lives
  // until the module unloads.
  static CZoltEventObserver* GetInstance();

  // Creates or opens the events; GetInstance builds the process's one
  // observer, tests build their own.
  CZoltEventObserver();
  virtual ~CZoltEventObserver();
  CZoltEventObserver(const CZoltEventObserver&) = delete;
  CZoltEventObserver& operator=(const CZoltEventObserver&) = delete;

  // An event that could be neither created nor opened is absent (null): it
  // tests unsignalled, and setting or resetting it does nothing.
  static BOOL IsSignalled(const CEvent* event);
  static void Set(CEvent* event);
  static void Reset(CEvent* event);

 private:
  bool BuildGlobalSecurity();

  SECURITY_DESCRIPTOR m_securityDescriptor{};
  std::vector<DWORD> m_acl;  // DWORDs: an ACL is DWORD-aligned
  // For the events in the global namespace; null when the descriptor could not
  // be built, and those events then get default security.
  std::unique_ptr<SECURITY_ATTRIBUTES> m_securityAttributes;

 public:
  // Declared in creation order, so that they close in reverse order.
  std::unique_ptr<CEvent> m_activateInstantResume;
  std::unique_ptr<CEvent> m_activateBatteryStretch;
  std::unique_ptr<CEvent> m_activateDBC;
  std::unique_ptr<CEvent> m_activateBatteryGaugeReset;
  std::unique_ptr<CEvent> m_activatePeakshiftControl;
  std::unique_ptr<CEvent> m_activatePerformanceStretch;
  std::unique_ptr<CEvent> m_activateAirplaneMode;
  std::unique_ptr<CEvent> m_deactivateInstantResume;
  std::unique_ptr<CEvent> m_deactivateBatteryStretch;
  std::unique_ptr<CEvent> m_deactivateDBC;
  std::unique_ptr<CEvent> m_deactivateBatteryGaugeReset;
  std::unique_ptr<CEvent> m_deactivatePeakshiftControl;
  std::unique_ptr<CEvent> m_deactivatePerformanceStretch;
  std::unique_ptr<CEvent> m_deactivateAirplaneMode;
  std::unique_ptr<CEvent> m_checkMBRCodeDBC;
};

// The named events through which the maker's processes tell each other that a
// feature was switched on or off. The observer creates (or opens) all of them
// on first use and holds them while the module is loaded, so that the names
// exist for the other processes; it never sets, resets or waits on them itself.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "afx.h"

class CZoltEventObserver {
 public:
  // One held event. An event that could be neither created nor opened is
  // tried again at each later use, so that a name another object held for a
  // while does not leave the event absent until the module unloads.
  class CHeldEvent {
   public:
    CHeldEvent() = default;
    CHeldEvent(const CHeldEvent&) = delete;
    CHeldEvent& operator=(const CHeldEvent&) = delete;

    // The event, created or opened now when it is still absent; null while it
    // can be neither. Once there, it stays the same object until the observer goes.
    CEvent* get();

   private:
    friend class CZoltEventObserver;
    void Bind(LPCWSTR name, LPSECURITY_ATTRIBUTES attributes);

    LPCWSTR m_name = nullptr;
    LPSECURITY_ATTRIBUTES m_attributes = nullptr;
    std::mutex m_lock;
    std::unique_ptr<CEvent> m_event;
  };

  // Built on the first call, also when first calls arrive in parallel; lives
  // until the module unloads.
  static CZoltEventObserver* GetInstance();

  // Creates or opens the events; GetInstance builds the process's one
  // observer, tests build their own.
  CZoltEventObserver();
  virtual ~CZoltEventObserver();
  CZoltEventObserver(const CZoltEventObserver&) = delete;
  CZoltEventObserver& operator=(const CZoltEventObserver&) = delete;

  // An event that is absent (null) tests unsignalled, and setting or
  // resetting it does nothing.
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
  CHeldEvent m_activateInstantResume;
  CHeldEvent m_activateBatteryStretch;
  CHeldEvent m_activateDBC;
  CHeldEvent m_activateBatteryGaugeReset;
  CHeldEvent m_activatePeakshiftControl;
  CHeldEvent m_activatePerformanceStretch;
  CHeldEvent m_activateAirplaneMode;
  CHeldEvent m_deactivateInstantResume;
  CHeldEvent m_deactivateBatteryStretch;
  CHeldEvent m_deactivateDBC;
  CHeldEvent m_deactivateBatteryGaugeReset;
  CHeldEvent m_deactivatePeakshiftControl;
  CHeldEvent m_deactivatePerformanceStretch;
  CHeldEvent m_deactivateAirplaneMode;
  CHeldEvent m_checkMBRCodeDBC;
};

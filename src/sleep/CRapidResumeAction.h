// Rapid Resume's action object: the events and the timer through which the
// product's Rapid Resume tools are told of changes, its dummy desktop, and
// the mark that the lid-close action of the Rapid Resume scheme was changed.
#pragma once
#include <array>
#include <atomic>

#include "sleep/CDummyDesktop.h"
#include "sleep/CRapidResumeConfig.h"

class CRapidResumeAction {
 public:
  // Built on the first call (also when first calls arrive in parallel) and
  // destroyed when the module unloads.
  static CRapidResumeAction& Instance();

  // Instance builds the process's one object, tests build their own. An
  // event or timer that cannot be made is traced and left absent.
  CRapidResumeAction();
  CRapidResumeAction(const CRapidResumeAction&) = delete;
  CRapidResumeAction& operator=(const CRapidResumeAction&) = delete;
  // Signals the first event, then closes the timer, the desktop and the events.
  virtual ~CRapidResumeAction();

  void MarkLidActionChanged() { m_lidActionChanged = 1; }
  BOOL IsLidActionChanged() const { return m_lidActionChanged == 1 ? TRUE : FALSE; }
  const CDummyDesktop& Desktop() const { return m_desktop; }

 private:
  static constexpr size_t kEventCount = 6;

  CRapidResumeConfig m_config;
  std::array<HANDLE, kEventCount> m_events{};
  HANDLE m_timer = nullptr;
  std::atomic<DWORD> m_lidActionChanged{0};
  CDummyDesktop m_desktop;
};

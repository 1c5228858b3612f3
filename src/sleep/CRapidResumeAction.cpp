#include "sleep/CRapidResumeAction.h"

#include "platform/Trace.h"

namespace {

// Null names are unnamed events; the named ones are shared with the product's
// Rapid Resume tools.
constexpr LPCWSTR kEventNames[] = {
    nullptr, nullptr, u"RapidResumeTerminate", u"RapidResumeConfigChange", u"RapidResumeDisabledEvent",
    u"LkProfileChangeNotifyEvent",
};

}  // namespace

CRapidResumeAction& CRapidResumeAction::Instance() {
  static CRapidResumeAction action;
  return action;
}

CRapidResumeAction::CRapidResumeAction() {
  static_assert(std::size(kEventNames) == kEventCount);
  for (size_t i = 0; i < kEventCount; ++i) {
    m_events[i] = CreateEventW(nullptr, TRUE, FALSE, kEventNames[i]);
    if (m_events[i] == nullptr) {
      DriverTrace(DriverTraceLevel::Error, u"Rapid Resume event %d cannot be created: %d", static_cast<int>(i),
                  GetLastError());
    }
  }
  m_timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (m_timer == nullptr) {
    DriverTrace(DriverTraceLevel::Error, u"Rapid Resume timer cannot be created: %d", GetLastError());
  }
}

CRapidResumeAction::~CRapidResumeAction() {
  if (m_events[0] != nullptr) SetEvent(m_events[0]);
  if (m_timer != nullptr) CloseHandle(m_timer);
  m_desktop.Close();
  for (HANDLE event : m_events) {
    if (event != nullptr) CloseHandle(event);
  }
}

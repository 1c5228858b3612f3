#include "control/CZoltEventObserver.h"

#include <new>

#include "platform/Trace.h"

namespace {

// LocalSystem, the administrators and the driver's own account (so that a later
// host process of the driver can open what an earlier one created) get all
// access; every other account may wait on, set and reset the events.
constexpr ACCESS_MASK kEveryoneAccess = SYNCHRONIZE | EVENT_MODIFY_STATE;

using Sid = std::vector<DWORD>;  // DWORDs: a SID is DWORD-aligned

Sid WellKnownSid(WELL_KNOWN_SID_TYPE type) {
  Sid sid(SECURITY_MAX_SID_SIZE / sizeof(DWORD));
  DWORD size = SECURITY_MAX_SID_SIZE;
  if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
  return sid;
}

// The account the process runs as; empty when the token cannot be read.
Sid ProcessUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD needed = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
  Sid sid;
  if (needed >= sizeof(TOKEN_USER)) {
    std::vector<ULONGLONG> buffer((needed + sizeof(ULONGLONG) - 1) / sizeof(ULONGLONG));
    if (GetTokenInformation(token, TokenUser, buffer.data(), needed, &needed)) {
      PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
      const DWORD length = GetLengthSid(user);
      sid.assign((length + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
      if (!CopySid(length, sid.data(), user)) sid.clear();
    }
  }
  CloseHandle(token);
  return sid;
}

std::unique_ptr<CEvent> CreateOrOpen(LPCWSTR name, LPSECURITY_ATTRIBUTES attributes) {
  try {
    return std::make_unique<CEvent>(FALSE, TRUE, name, attributes);
  } catch (CException* e) {
    const DWORD error = GetLastError();
    e->Delete();
    DriverTrace(DriverTraceLevel::Error, u"event %s neither created nor opened (error %u)", name, error);
  } catch (const std::bad_alloc&) {
    DriverTrace(DriverTraceLevel::Error, u"event %s: out of memory", name);
  }
  return nullptr;
}

}  // namespace

CZoltEventObserver* CZoltEventObserver::GetInstance() {
  static CZoltEventObserver instance;
  return &instance;
}

CZoltEventObserver::CZoltEventObserver() {
  if (BuildGlobalSecurity()) {
    m_securityAttributes = std::make_unique<SECURITY_ATTRIBUTES>();
    m_securityAttributes->nLength = sizeof(SECURITY_ATTRIBUTES);
    m_securityAttributes->lpSecurityDescriptor = &m_securityDescriptor;
    m_securityAttributes->bInheritHandle = FALSE;
  }
  struct Entry {
    CHeldEvent CZoltEventObserver::*event;
    LPCWSTR name;
    bool global;
  };
  static constexpr Entry kEvents[] = {
      {&CZoltEventObserver::m_activateInstantResume, u"ZoltActivateInstantResumeEvent", false},
      {&CZoltEventObserver::m_activateBatteryStretch, u"ZoltActivateBatteryStretchEvent", false},
      {&CZoltEventObserver::m_activateDBC, u"Global\\ZoltActivateDBCEvent", true},
      {&CZoltEventObserver::m_activateBatteryGaugeReset, u"ZoltActivateBatteryGaugeResetEvent", false},
      {&CZoltEventObserver::m_activatePeakshiftControl, u"ZoltActivatePeakshiftControlEvent", false},
      {&CZoltEventObserver::m_activatePerformanceStretch, u"ZoltActivatePerformanceStretchEvent", false},
      {&CZoltEventObserver::m_activateAirplaneMode, u"ZoltActivateAirplaneModeEvent", false},
      {&CZoltEventObserver::m_deactivateInstantResume, u"ZoltDeactivateInstantResumeEvent", false},
      {&CZoltEventObserver::m_deactivateBatteryStretch, u"ZoltDeactivateBatteryStretchEvent", false},
      {&CZoltEventObserver::m_deactivateDBC, u"Global\\ZoltDeactivateDBCEvent", true},
      {&CZoltEventObserver::m_deactivateBatteryGaugeReset, u"ZoltDeactivateBatteryGaugeResetEvent", false},
      {&CZoltEventObserver::m_deactivatePeakshiftControl, u"ZoltDeactivatePeakshiftControlEvent", false},
      {&CZoltEventObserver::m_deactivatePerformanceStretch, u"ZoltDeactivatePerformanceStretchEvent", false},
      {&CZoltEventObserver::m_deactivateAirplaneMode, u"ZoltDeactivateAirplaneModeEvent", false},
      {&CZoltEventObserver::m_checkMBRCodeDBC, u"Global\\ZoltCheckMBRCodeDBCEvent", true},
  };
  for (const Entry& entry : kEvents) {
    (this->*entry.event).Bind(entry.name, entry.global ? m_securityAttributes.get() : nullptr);
  }
}

void CZoltEventObserver::CHeldEvent::Bind(LPCWSTR name, LPSECURITY_ATTRIBUTES attributes) {
  m_name = name;
  m_attributes = attributes;
  get();
}

CEvent* CZoltEventObserver::CHeldEvent::get() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_event == nullptr && m_name != nullptr) m_event = CreateOrOpen(m_name, m_attributes);
  return m_event.get();
}

CZoltEventObserver::~CZoltEventObserver() = default;

bool CZoltEventObserver::BuildGlobalSecurity() {
  const Sid system = WellKnownSid(WinLocalSystemSid);
  const Sid administrators = WellKnownSid(WinBuiltinAdministratorsSid);
  const Sid user = ProcessUserSid();
  const Sid everyone = WellKnownSid(WinWorldSid);
  struct Grant {
    const Sid& sid;
    ACCESS_MASK access;
  };
  const Grant grants[] = {{system, EVENT_ALL_ACCESS},
                          {administrators, EVENT_ALL_ACCESS},
                          {user, EVENT_ALL_ACCESS},
                          {everyone, kEveryoneAccess}};
  DWORD aclSize = sizeof(ACL);
  for (const Grant& grant : grants) {
    if (grant.sid.empty()) return false;
    aclSize += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(const_cast<DWORD*>(grant.sid.data()));
  }
  m_acl.assign((aclSize + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  PACL acl = reinterpret_cast<PACL>(m_acl.data());
  if (!InitializeAcl(acl, aclSize, ACL_REVISION)) return false;
  for (const Grant& grant : grants)
    if (!AddAccessAllowedAce(acl, ACL_REVISION, grant.access, const_cast<DWORD*>(grant.sid.data()))) return false;
  if (!InitializeSecurityDescriptor(&m_securityDescriptor, SECURITY_DESCRIPTOR_REVISION)) return false;
  return SetSecurityDescriptorDacl(&m_securityDescriptor, TRUE, acl, FALSE) != FALSE;
}

BOOL CZoltEventObserver::IsSignalled(const CEvent* event) {
  // A zero wait leaves a manual-reset event as it is.
  return event && event->m_hObject && WaitForSingleObject(event->m_hObject, 0) == WAIT_OBJECT_0;
}

void CZoltEventObserver::Set(CEvent* event) {
  if (event) event->SetEvent();
}

void CZoltEventObserver::Reset(CEvent* event) {
  if (event) event->ResetEvent();
}

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "control/CZoltEventObserver.h"
#include "emu/kernel.h"
#include "emu/security.h"
#include "emu/trace.h"
#include "platform/Trace.h"
#include "windows.h"

namespace {

using emu::security::AceDescription;

struct Named {
  CZoltEventObserver::CHeldEvent CZoltEventObserver::*event;
  const char16_t* name;
  bool global;
};
const Named kEvents[] = {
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

std::string Utf8(const char16_t* text) { return ToUtf8(text); }

constexpr char kUserSid[] = "S-1-5-21-1000-1000-1000-1001";

std::vector<AceDescription> GlobalGrants(const std::string& account) {
  return {{ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, "S-1-5-18"},
          {ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, "S-1-5-32-544"},
          {ACCESS_ALLOWED_ACE_TYPE, 0, EVENT_ALL_ACCESS, account},
          {ACCESS_ALLOWED_ACE_TYPE, 0, SYNCHRONIZE | EVENT_MODIFY_STATE, "S-1-1-0"}};
}

TEST(EventObserver, EachEventIsCreatedUnsignalledUnderItsNameAndIsManualReset) {
  CZoltEventObserver observer;
  for (const Named& n : kEvents) {
    SCOPED_TRACE(Utf8(n.name));
    CEvent* event = (observer.*n.event).get();
    ASSERT_NE(event, nullptr);
    const emu::kernel::ObjectState state = emu::kernel::State(n.name);
    EXPECT_TRUE(state.exists);
    EXPECT_EQ(state.kind, emu::core::ObjectKind::Event);
    EXPECT_FALSE(state.signalled);
    EXPECT_FALSE(CZoltEventObserver::IsSignalled(event));

    // Set through the member, seen under the name; testing never consumes it.
    CZoltEventObserver::Set(event);
    EXPECT_TRUE(emu::kernel::State(n.name).signalled);
    EXPECT_TRUE(CZoltEventObserver::IsSignalled(event));
    EXPECT_TRUE(CZoltEventObserver::IsSignalled(event));
    CZoltEventObserver::Reset(event);
    EXPECT_FALSE(emu::kernel::State(n.name).signalled);
    EXPECT_FALSE(CZoltEventObserver::IsSignalled(event));
  }
}

TEST(EventObserver, NamesWithoutGlobalPrefixBelongToTheProcessSession) {
  emu::kernel::SetProcessSession(1);
  CZoltEventObserver observer;
  for (const Named& n : kEvents) {
    SCOPED_TRACE(Utf8(n.name));
    // Seen from session 0, only the global names are the observer's.
    EXPECT_EQ(emu::kernel::State(n.name, 0).exists, n.global);
    EXPECT_TRUE(emu::kernel::State(n.name, 1).exists);
  }
}

TEST(EventObserver, GlobalEventsGrantAllToSystemAdministratorsAndTheDriversAccountAndSignallingToEveryone) {
  struct Case {
    const char* account;
    std::string sid;
  };
  for (const Case& c : {Case{"user", kUserSid}, Case{"LocalSystem", "S-1-5-18"}}) {
    SCOPED_TRACE(c.account);
    if (c.sid == "S-1-5-18") emu::security::RunAsSystem();
    CZoltEventObserver observer;
    for (const Named& n : kEvents) {
      SCOPED_TRACE(Utf8(n.name));
      const emu::security::SecurityDescription d = emu::security::Describe(emu::kernel::SecurityOf(n.name));
      if (!n.global) {
        EXPECT_TRUE(d.defaultSecurity);
        continue;
      }
      EXPECT_FALSE(d.defaultSecurity);
      EXPECT_TRUE(d.daclPresent);
      EXPECT_FALSE(d.nullDacl);
      EXPECT_EQ(d.aces, GlobalGrants(c.sid));
    }
  }
}

TEST(EventObserver, AnotherAccountMayWaitSetAndResetAGlobalEventButNotTakeItOver) {
  CZoltEventObserver observer;
  emu::security::SetTokenUser({"S-1-5-21-1000-1000-1000-1002", u"Other", u"NOTEBOOK"});
  emu::security::SetTokenGroups({"S-1-1-0", "S-1-5-32-545"});
  for (const Named& n : kEvents) {
    if (!n.global) continue;
    SCOPED_TRACE(Utf8(n.name));
    HANDLE signalling = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, n.name);
    ASSERT_NE(signalling, nullptr);
    EXPECT_TRUE(SetEvent(signalling));
    EXPECT_EQ(WaitForSingleObject(signalling, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(signalling));
    CloseHandle(signalling);
    EXPECT_EQ(OpenEventW(WRITE_DAC, FALSE, n.name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, n.name), nullptr);
  }
}

TEST(EventObserver, EventsCreatedElsewhereAreOpenedWithTheStateTheyWereLeftIn) {
  ASSERT_TRUE(emu::kernel::CreateEvent(u"ZoltActivateAirplaneModeEvent", true, true));
  ASSERT_TRUE(emu::kernel::CreateEvent(u"Global\\ZoltActivateDBCEvent", true, true, 0));
  CZoltEventObserver observer;
  EXPECT_TRUE(CZoltEventObserver::IsSignalled(observer.m_activateAirplaneMode.get()));
  EXPECT_TRUE(CZoltEventObserver::IsSignalled(observer.m_activateAirplaneMode.get()));
  EXPECT_TRUE(CZoltEventObserver::IsSignalled(observer.m_activateDBC.get()));
  EXPECT_FALSE(CZoltEventObserver::IsSignalled(observer.m_deactivateAirplaneMode.get()));
}

TEST(EventObserver, AnEventThatCannotBeMadeIsAbsentAndTracedAndTheOthersAreThere) {
  DriverTraceInitialize();
  emu::trace::ClearEvents();
  // Another kind of object holds one name; another process's event refuses the driver full access.
  ASSERT_TRUE(emu::kernel::CreateMutex(u"ZoltActivateAirplaneModeEvent"));
  std::vector<BYTE> acl(64);
  ASSERT_TRUE(InitializeAcl(reinterpret_cast<PACL>(acl.data()), 64, ACL_REVISION));
  SECURITY_DESCRIPTOR sd{};
  ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, reinterpret_cast<PACL>(acl.data()), FALSE));
  SECURITY_ATTRIBUTES sa{sizeof(sa), &sd, FALSE};
  ASSERT_TRUE(emu::kernel::CreateEvent(u"Global\\ZoltDeactivateDBCEvent", true, false, 0, &sa));

  std::unique_ptr<CZoltEventObserver> observer;
  ASSERT_NO_THROW(observer = std::make_unique<CZoltEventObserver>());
  size_t errors = 0;
  for (const auto& e : emu::trace::Events())
    if (e.level == static_cast<UCHAR>(DriverTraceLevel::Error)) ++errors;
  EXPECT_EQ(errors, 2u);
  for (const Named& n : kEvents) {
    SCOPED_TRACE(Utf8(n.name));
    const bool absent = n.event == &CZoltEventObserver::m_activateAirplaneMode ||
                        n.event == &CZoltEventObserver::m_deactivateDBC;
    CEvent* event = ((*observer).*n.event).get();
    EXPECT_EQ(event == nullptr, absent);
    if (!event) {
      // Callers test, set and reset an absent event harmlessly.
      EXPECT_FALSE(CZoltEventObserver::IsSignalled(event));
      CZoltEventObserver::Set(event);
      CZoltEventObserver::Reset(event);
    }
  }
  observer.reset();
  DriverTraceCleanup();
}

TEST(EventObserver, AnAbsentEventIsMadeAtALaterUseOnceItsNameIsFree) {
  DriverTraceInitialize();
  ASSERT_TRUE(emu::kernel::CreateMutex(u"ZoltActivateAirplaneModeEvent"));
  ASSERT_TRUE(emu::kernel::CreateMutex(u"Global\\ZoltCheckMBRCodeDBCEvent", 0));
  CZoltEventObserver observer;
  EXPECT_EQ(observer.m_activateAirplaneMode.get(), nullptr);
  // Still taken: still absent, and every use tries again.
  emu::trace::ClearEvents();
  EXPECT_FALSE(CZoltEventObserver::IsSignalled(observer.m_activateAirplaneMode.get()));
  EXPECT_EQ(emu::trace::Events().size(), 1u);

  ASSERT_TRUE(emu::kernel::Close(u"ZoltActivateAirplaneModeEvent"));
  ASSERT_TRUE(emu::kernel::Close(u"Global\\ZoltCheckMBRCodeDBCEvent", 0));
  CEvent* airplane = observer.m_activateAirplaneMode.get();
  ASSERT_NE(airplane, nullptr);
  CZoltEventObserver::Set(airplane);
  EXPECT_TRUE(emu::kernel::State(u"ZoltActivateAirplaneModeEvent").signalled);
  EXPECT_EQ(observer.m_activateAirplaneMode.get(), airplane);
  // The global one made late gets the same security as those made at first.
  ASSERT_NE(observer.m_checkMBRCodeDBC.get(), nullptr);
  EXPECT_EQ(emu::security::Describe(emu::kernel::SecurityOf(u"Global\\ZoltCheckMBRCodeDBCEvent")).aces,
            GlobalGrants(kUserSid));
  DriverTraceCleanup();
}

TEST(EventObserver, ParallelFirstUsesOfAnAbsentEventMakeOneEvent) {
  ASSERT_TRUE(emu::kernel::CreateMutex(u"ZoltDeactivateAirplaneModeEvent"));
  CZoltEventObserver observer;
  ASSERT_TRUE(emu::kernel::Close(u"ZoltDeactivateAirplaneModeEvent"));
  const size_t before = emu::kernel::OpenHandles(emu::core::ObjectKind::Event);
  std::vector<CEvent*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&] { slot = observer.m_deactivateAirplaneMode.get(); });
  for (auto& t : threads) t.join();
  EXPECT_NE(seen.front(), nullptr);
  for (CEvent* event : seen) EXPECT_EQ(event, seen.front());
  EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::Event), before + 1);
}

TEST(EventObserver, DestructionClosesTheEventsSoANewObserverStartsUnsignalled) {
  auto observer = std::make_unique<CZoltEventObserver>();
  for (const Named& n : kEvents) CZoltEventObserver::Set(((*observer).*n.event).get());
  // Another process keeps one of them.
  ASSERT_TRUE(emu::kernel::Open(u"ZoltActivateBatteryStretchEvent"));
  const size_t before = emu::kernel::OpenHandles(emu::core::ObjectKind::Event);
  observer.reset();
  EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::Event), before - 15);
  for (const Named& n : kEvents) {
    SCOPED_TRACE(Utf8(n.name));
    const bool kept = n.event == &CZoltEventObserver::m_activateBatteryStretch;
    EXPECT_EQ(emu::kernel::State(n.name).exists, kept);
  }
  CZoltEventObserver next;
  EXPECT_TRUE(CZoltEventObserver::IsSignalled(next.m_activateBatteryStretch.get()));
  EXPECT_FALSE(CZoltEventObserver::IsSignalled(next.m_activateAirplaneMode.get()));
}

TEST(EventObserverInstance, FirstCallsInParallelGetTheOneObserver) {
  std::vector<CZoltEventObserver*> seen(8);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = CZoltEventObserver::GetInstance(); });
  for (auto& t : threads) t.join();
  for (auto* p : seen) EXPECT_EQ(p, seen.front());
  EXPECT_NE(seen.front(), nullptr);
}

}  // namespace

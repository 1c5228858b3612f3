/*
 * Drives the brightness control against an emulated service and checks which control codes arrive,
 * when the service is started and how long the caller waits. An operation looks at the service
 * state, triggers a stopped service through an event, polls until it runs or stops making
 * progress, and then sends its code. Time is virtual in the fixture's tests, so waits are compared
 * to the millisecond. Further tests cover the named page-out event, the shared instance and the
 * Windows versions on which the service is started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "control/CDynamicBrightnessControl.h"
#include "emu/clock.h"
#include "emu/evntprov.h"
#include "emu/kernel.h"
#include "emu/registry.h"
#include "emu/security.h"
#include "emu/services.h"
#include "emu/sysinfo.h"
#include "notebook/dbc_service.h"
#include "platform/COSVersion.h"
#include "windows.h"

namespace {

using notebook::DbcServiceConfig;
using Codes = std::vector<DWORD>;

// Holds the recorded battery stretch state that SetBatteryStretch compares with before it sends.
constexpr WCHAR kUserData[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data";

class DbcControl : public testing::Test {
 protected:
  void SetUp() override {
    // The version is read once per process; these tests need a system that uses the service.
    ASSERT_TRUE(COSVersion::GetInstance().IsNTWorkstationAtLeast(6, 1))
        << "an earlier test read the OS version while it was set below 6.1 workstation";
    // Waits advance this clock by exact amounts instead of real time. The start is taken after the
    // switch, since a tick count from the real clock would make every elapsed time meaningless.
    emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
    start_ = GetTickCount64();
  }

  // Installing again within a test gives a stopped service with an empty list of received codes,
  // which the table-driven tests rely on between cases.
  static void Install(DbcServiceConfig config = {}) { notebook::InstallDbcService(config); }
  static void SetState(DWORD state) { emu::services::SetStatus(notebook::kDbcServiceName, state); }

  ULONGLONG ElapsedMs() const { return GetTickCount64() - start_; }

  // Counts over the whole event log, which a new Install does not empty; a test that loops over
  // cases has to clear the log itself.
  static size_t TriggerEvents() {
    size_t count = 0;
    for (const auto& event : emu::evntprov::EventLog()) {
      if (!IsEqualGUID(event.provider, notebook::kDbcTriggerProvider)) continue;
      ++count;
      const EVENT_DESCRIPTOR& d = event.descriptor;
      // The provider's GUID alone identifies the trigger, so the descriptor must be all zero and
      // the event must carry no data.
      EXPECT_TRUE(d.Id == 0 && d.Version == 0 && d.Channel == 0 && d.Level == 0 && d.Opcode == 0 && d.Task == 0 &&
                  d.Keyword == 0);
      EXPECT_TRUE(event.data.empty());
    }
    return count;
  }

  // Every manager, service and provider handle was given back.
  static void ExpectNothingLeftOpen() {
    EXPECT_EQ(emu::services::OpenHandleCount(), 0u);
    EXPECT_EQ(emu::evntprov::RegistrationCount(), 0u);
  }

  // Built before any test installs the service, so operations have to look the service up when
  // called, not at construction.
  CDynamicBrightnessControl control_;
  ULONGLONG start_ = 0;
};

TEST_F(DbcControl, StoppedServiceIsTriggeredOncePolledEachSecondUntilRunningThenSentItsCode) {
  Install({.startMs = 2500, .checkPointEveryMs = 1000});
  EXPECT_TRUE(control_.NotifySuspend(1));
  EXPECT_EQ(TriggerEvents(), 1u);
  // The event was written once and the service also took it as a start trigger once.
  EXPECT_EQ(notebook::DbcService().triggers, 1u);
  EXPECT_EQ(notebook::DbcService().currentState, static_cast<DWORD>(SERVICE_RUNNING));
  // Polls at 1, 2 and 3 s; the service ran from 2.5 s on.
  EXPECT_EQ(ElapsedMs(), 3000u);
  EXPECT_EQ(notebook::DbcServiceControls(), Codes{135});
  ExpectNothingLeftOpen();

  // Running now: no further trigger, no wait.
  EXPECT_TRUE(control_.NotifySuspend(0));
  EXPECT_EQ(TriggerEvents(), 1u);
  EXPECT_EQ(ElapsedMs(), 3000u);
  // Without a new Install the list keeps growing: 135 for suspend on, then 151 for suspend off.
  EXPECT_EQ(notebook::DbcServiceControls(), (Codes{135, 151}));
}

// The wait on a service that was triggered: how long it polls and what it answers.
TEST_F(DbcControl, WaitFollowsCheckPointProgress) {
  struct Case {
    const char* what;
    DWORD startMs;
    DWORD checkPointEveryMs;
    BOOL running;
    ULONGLONG elapsedMs;
  };
  // The wait polls each second and gives up once more than 3 s pass without a higher check point,
  // testing that before the state. With a start at 3500 ms, the poll at 3 s is still within the
  // limit but finds the service pending. The poll at 4 s is over it and answers FALSE, although
  // the service is running by then. Check points 3 s apart are just in time, so a 9 s start
  // succeeds.
  const Case cases[] = {
      {"rising check points carry the wait past 3 s", 8000, 1000, TRUE, 8000},
      {"no progress, but running at exactly 3 s", 3000, 0, TRUE, 3000},
      {"no progress for more than 3 s ends the wait before the running state is looked at", 3500, 0, FALSE, 4000},
      {"never progresses, never runs", INFINITE, 0, FALSE, 4000},
      {"progress slower than the 3 s limit", INFINITE, 5000, FALSE, 4000},
      {"progress every 3 s is in time", 9000, 3000, TRUE, 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Install({.startMs = c.startMs, .checkPointEveryMs = c.checkPointEveryMs});
    // Triggers without waiting, so the time measured below belongs to WaitServiceRunning alone.
    ASSERT_TRUE(control_.TriggerServiceStart());
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = OpenServiceW(manager, notebook::kDbcServiceName, SERVICE_QUERY_STATUS);
    ASSERT_NE(service, nullptr);
    // Virtual time runs on from case to case, so each case needs its own starting point.
    const ULONGLONG before = GetTickCount64();
    EXPECT_EQ(control_.WaitServiceRunning(service), c.running);
    EXPECT_EQ(GetTickCount64() - before, c.elapsedMs);
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
  }
}

TEST_F(DbcControl, WaitAnswersAtOnceForARunningServiceAndFailsWithoutQueryRight) {
  Install();
  SetState(SERVICE_RUNNING);
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  SC_HANDLE query = OpenServiceW(manager, notebook::kDbcServiceName, SERVICE_QUERY_STATUS);
  // This handle lacks the right to query the status. The wait must then fail at its first query
  // instead of polling until the limit, which the elapsed time of 0 confirms.
  SC_HANDLE control = OpenServiceW(manager, notebook::kDbcServiceName, SERVICE_USER_DEFINED_CONTROL);
  EXPECT_TRUE(control_.WaitServiceRunning(query));
  EXPECT_FALSE(control_.WaitServiceRunning(control));
  EXPECT_EQ(ElapsedMs(), 0u);
  CloseServiceHandle(control);
  CloseServiceHandle(query);
  CloseServiceHandle(manager);
}

TEST_F(DbcControl, ServiceThatNeverStartsIsWaitedForThenStillSentItsCode) {
  // Its trigger is not configured: the event is written, nothing comes of it.
  Install({.startsOnTrigger = false});
  EXPECT_TRUE(control_.NotifySoundState(1));
  EXPECT_EQ(TriggerEvents(), 1u);
  // The check point never rises, so the poll at 4 s is the first to exceed the 3 s limit and ends
  // the wait.
  EXPECT_EQ(ElapsedMs(), 4000u);
  // The manager refused the code to a stopped service; the operation does not say so.
  EXPECT_TRUE(notebook::DbcServiceControls().empty());
  ExpectNothingLeftOpen();
}

// Which codes reach the service in each state it may be found in, and whether it is triggered.
TEST_F(DbcControl, CodesSentPerServiceState) {
  struct Case {
    DWORD state;
    bool delivered;
  };
  // The manager passes user codes to a running or paused service and refuses them while a start or
  // stop is pending.
  for (const Case c : {Case{SERVICE_RUNNING, true}, Case{SERVICE_PAUSED, true}, Case{SERVICE_START_PENDING, false},
                       Case{SERVICE_STOP_PENDING, false}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state);
    Install();
    emu::evntprov::ClearEventLog();
    SetState(c.state);
    const ULONGLONG before = GetTickCount64();
    // TRUE in all four states, so the result does not tell a caller whether the code was
    // delivered.
    EXPECT_TRUE(control_.PowerOffOpticalDrive());
    // Only a stopped service is started and waited for.
    EXPECT_EQ(TriggerEvents(), 0u);
    EXPECT_EQ(GetTickCount64() - before, 0u);
    EXPECT_EQ(notebook::DbcServiceControls(), c.delivered ? Codes{161} : Codes{});
  }
}

TEST_F(DbcControl, EachOperationSendsItsCode) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this pointer type, which lets operations with different
    // signatures share one table.
    BOOL (*send)(CDynamicBrightnessControl&);
    DWORD code;
  };
  // Battery stretch off is absent because, with no recorded state, it has nothing to send; its
  // code 150 is checked in the test of the recorded state.
  const Case cases[] = {
      {"battery stretch on", [](CDynamicBrightnessControl& c) { return c.SetBatteryStretch(1); }, 134},
      {"suspend on", [](CDynamicBrightnessControl& c) { return c.NotifySuspend(1); }, 135},
      {"suspend on, any nonzero", [](CDynamicBrightnessControl& c) { return c.NotifySuspend(7); }, 135},
      {"suspend off", [](CDynamicBrightnessControl& c) { return c.NotifySuspend(0); }, 151},
      {"lid beep on", [](CDynamicBrightnessControl& c) { return c.NotifySoundState(1); }, 136},
      {"lid beep off", [](CDynamicBrightnessControl& c) { return c.NotifySoundState(0); }, 154},
      {"optical drive off", [](CDynamicBrightnessControl& c) { return c.PowerOffOpticalDrive(); }, 161},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Install();
    SetState(SERVICE_RUNNING);
    EXPECT_TRUE(c.send(control_));
    EXPECT_EQ(notebook::DbcServiceControls(), Codes{c.code});
  }
}

TEST_F(DbcControl, BatteryStretchSendsOnlyWhatDiffersFromTheRecordedState) {
  struct Case {
    int recorded;  // -1: no value
    DWORD on;
    Codes sent;
  };
  // A missing value counts as off, so turning off sends nothing. The recorded number is compared
  // as it is, not as true or false: 2 equals neither 0 nor 1, so both requests send their code.
  const Case cases[] = {
      {-1, 0, {}}, {-1, 1, {134}}, {0, 0, {}}, {1, 1, {}}, {1, 0, {150}}, {2, 1, {134}}, {2, 0, {150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "recorded " << c.recorded << ", on " << c.on);
    // Removes the value written by the previous case, so that -1 really means no value.
    emu::registry::DeleteKeyTree(kUserData);
    if (c.recorded >= 0) emu::registry::SetDword(kUserData, u"DbcBatteryStretch", static_cast<DWORD>(c.recorded));
    // The service runs as soon as it is triggered, so the code is delivered although the service
    // begins stopped.
    Install({.startMs = 0});
    emu::evntprov::ClearEventLog();
    EXPECT_TRUE(control_.SetBatteryStretch(c.on));
    EXPECT_EQ(notebook::DbcServiceControls(), c.sent);
    // Nothing to send: the stopped service is not even started.
    EXPECT_EQ(TriggerEvents(), c.sent.empty() ? 0u : 1u);
  }
}

TEST_F(DbcControl, MissingServiceFailsEveryOperationWithoutWaiting) {
  Install({.installed = false});
  EXPECT_FALSE(control_.EnsureServiceRunning());
  // On rather than off, because with nothing recorded a request for off would have nothing to
  // send.
  EXPECT_FALSE(control_.SetBatteryStretch(1));
  EXPECT_FALSE(control_.NotifySuspend(1));
  EXPECT_FALSE(control_.NotifySoundState(0));
  EXPECT_FALSE(control_.PowerOffOpticalDrive());
  EXPECT_EQ(TriggerEvents(), 0u);
  // A service that cannot be opened must end the operation at once, before any polling.
  EXPECT_EQ(ElapsedMs(), 0u);
  ExpectNothingLeftOpen();
}

TEST_F(DbcControl, RefusedAccess) {
  struct Case {
    const char* what;
    ACCESS_MASK managerRights;
    ACCESS_MASK serviceRights;
    BOOL ensured;
    BOOL sent;
    bool delivered;
  };
  // Starting and sending need different rights. A start needs only to connect to the manager and
  // query the service; sending also needs wider manager rights and the right to user controls.
  // Each can therefore fail while the other succeeds.
  const Case cases[] = {
      {"manager refuses enumeration and lock status: started, but not sent", SC_MANAGER_CONNECT, SERVICE_ALL_ACCESS,
       TRUE, FALSE, false},
      {"service refuses user controls: started, but not sent", SC_MANAGER_ALL_ACCESS,
       SERVICE_QUERY_STATUS, TRUE, FALSE, false},
      {"service refuses its status: neither started nor waited for, but sent", SC_MANAGER_ALL_ACCESS,
       SERVICE_USER_DEFINED_CONTROL, FALSE, TRUE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Install({.granted = c.serviceRights});
    emu::services::SetManagerAccess(c.managerRights);
    // The service that refuses its status was started by someone else.
    if (c.serviceRights == SERVICE_USER_DEFINED_CONTROL) SetState(SERVICE_RUNNING);
    EXPECT_EQ(control_.EnsureServiceRunning(), c.ensured);
    // In the first two cases the service was stopped after Install, so running here proves that
    // the trigger worked.
    EXPECT_EQ(notebook::DbcService().currentState, static_cast<DWORD>(SERVICE_RUNNING));
    // In the last case this succeeds although EnsureServiceRunning failed, so a failed start must
    // not keep the code from being sent.
    EXPECT_EQ(control_.SetBatteryStretch(1), c.sent);
    EXPECT_EQ(notebook::DbcServiceControls(), c.delivered ? Codes{134} : Codes{});
    ExpectNothingLeftOpen();
  }
}

// One may find the service stopped and start it while the other finds it
// start-pending and sends at once, which the manager refuses; neither fails.
TEST_F(DbcControl, TwoFirstOperationsInParallelBothSucceedAndTheServiceComesUp) {
  Install();
  BOOL suspend = FALSE;
  BOOL sound = FALSE;
  std::thread first([&] { suspend = control_.NotifySuspend(1); });
  std::thread second([&] { sound = control_.NotifySoundState(1); });
  // Both joins must come before the results are read, since the threads write them without a lock.
  first.join();
  second.join();
  EXPECT_TRUE(suspend);
  EXPECT_TRUE(sound);
  EXPECT_EQ(notebook::DbcService().currentState, static_cast<DWORD>(SERVICE_RUNNING));
  Codes delivered = notebook::DbcServiceControls();
  // The two codes may arrive in either order, so they are sorted before the comparison.
  std::sort(delivered.begin(), delivered.end());
  // One code may be lost to a pending start, but not both: the operation that triggered the start
  // waits until the service runs.
  EXPECT_TRUE(delivered == Codes{135} || delivered == Codes{136} || delivered == (Codes{135, 136}))
      << testing::PrintToString(delivered);
  // Both threads may find the service stopped and each write a trigger, so two events are also
  // correct.
  EXPECT_GE(TriggerEvents(), 1u);
  ExpectNothingLeftOpen();
}

// The Global prefix puts the name in the namespace shared by all sessions; without it, a service
// in another session would not find the event.
constexpr WCHAR kPageOutEvent[] = u"Global\\ZoltPageOutDBCEvent";

TEST(DbcPageOutEvent, IsAManualResetGlobalEventWithDefaultSecurity) {
  CDynamicBrightnessControl control;
  HANDLE event = control.GetPageOutEvent();
  ASSERT_NE(event, nullptr);
  const emu::kernel::ObjectState state = emu::kernel::State(kPageOutEvent);
  EXPECT_TRUE(state.exists);
  EXPECT_EQ(state.kind, emu::core::ObjectKind::Event);
  EXPECT_FALSE(state.signalled);
  EXPECT_TRUE(emu::security::Describe(emu::kernel::SecurityOf(kPageOutEvent)).defaultSecurity);
  // The service, in another session, reaches the same object.
  EXPECT_TRUE(emu::kernel::Signal(kPageOutEvent, 0));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // The second wait succeeds only with a manual-reset event; an auto-reset one would have been
  // cleared by the first.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
}

TEST(DbcPageOutEvent, OpenedAsTheServiceLeftItAndClosedWithTheObject) {
  {
    CDynamicBrightnessControl first;
    EXPECT_TRUE(emu::kernel::State(kPageOutEvent).exists);
  }
  // A named kernel object disappears with its last handle, so this shows that the destructor
  // closed the event.
  EXPECT_FALSE(emu::kernel::State(kPageOutEvent).exists);

  // The event exists and is already signalled. Creating it again by name opens the existing object
  // and ignores the requested initial state, so the control must see it signalled.
  ASSERT_TRUE(emu::kernel::CreateEvent(kPageOutEvent, true, true));
  CDynamicBrightnessControl second;
  EXPECT_EQ(WaitForSingleObject(second.GetPageOutEvent(), 0), WAIT_OBJECT_0);
}

TEST(DbcPageOutEvent, ThatCannotBeCreatedIsLeftAbsentAndTheOperationsWork) {
  // Another kind of object holds the name.
  ASSERT_TRUE(emu::kernel::CreateMutex(kPageOutEvent));
  notebook::InstallDbcService({});
  emu::services::SetStatus(notebook::kDbcServiceName, SERVICE_RUNNING);
  CDynamicBrightnessControl control;
  EXPECT_EQ(control.GetPageOutEvent(), nullptr);
  EXPECT_TRUE(control.NotifySuspend(1));
  EXPECT_EQ(notebook::DbcServiceControls(), Codes{135});
}

TEST(DbcControlInstance, FirstCallsInParallelGetTheOneObject) {
  // Sized in advance so that the slots never move: each thread writes only its own element and
  // needs no lock.
  std::vector<CDynamicBrightnessControl*> seen(8);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = CDynamicBrightnessControl::GetInstance(); });
  for (auto& t : threads) t.join();
  for (auto* p : seen) EXPECT_EQ(p, seen.front());
  EXPECT_NE(seen.front(), nullptr);
}

// The version is read once per process, so each version runs in a process of its own.
class DbcControlVersion : public testing::Test {
 protected:
  // Runs the test program anew for each child, so the version has not been read before the case
  // sets it.
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DbcControlVersion, OnlyNTWorkstationsFrom61OnStartTheService) {
  struct Case {
    DWORD major, minor, platform;
    BYTE productType;
    bool started;
  };
  // At 6.1 the product type decides, and a server is left out; at 10.0 a server qualifies as well.
  const Case cases[] = {
      {6, 1, VER_PLATFORM_WIN32_NT, VER_NT_WORKSTATION, true},
      {10, 0, VER_PLATFORM_WIN32_NT, VER_NT_SERVER, true},
      {6, 0, VER_PLATFORM_WIN32_NT, VER_NT_WORKSTATION, false},
      {6, 1, VER_PLATFORM_WIN32_NT, VER_NT_SERVER, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " product type " << int{c.productType});
    // The version must be set before the control first asks for it. Each failed check sets its own
    // bit, so an exit code of 5 means that the first and the last failed. EnsureServiceRunning has
    // to answer TRUE even on versions where it leaves the service stopped.
    EXPECT_EXIT(
        {
          emu::sysinfo::Version version;
          version.major = c.major;
          version.minor = c.minor;
          version.platform = c.platform;
          version.productType = c.productType;
          emu::sysinfo::SetVersion(version);
          emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
          notebook::InstallDbcService({.startMs = 0});
          CDynamicBrightnessControl control;
          int failures = 0;
          if (!control.EnsureServiceRunning()) failures |= 1;
          const bool running = notebook::DbcService().currentState == SERVICE_RUNNING;
          if (running != c.started) failures |= 2;
          // Codes go to a service that is there, whatever the version.
          emu::services::SetStatus(notebook::kDbcServiceName, SERVICE_RUNNING);
          if (!control.PowerOffOpticalDrive() || notebook::DbcServiceControls() != Codes{161}) failures |= 4;
          std::exit(failures);
        },
        testing::ExitedWithCode(0), "");
  }
}

}  // namespace

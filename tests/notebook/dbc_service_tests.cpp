/*
 * Checks a service that is started by an event trace trigger and controlled by number codes. A
 * trigger moves it from stopped to start pending and, once the configured time has passed on the
 * virtual clock, to running; only then do control codes reach it. The tests act from outside,
 * through the service manager and the event functions, and compare the result with the service's
 * own record, its state keys and the registry. The clock moves only when a test advances it, so
 * each state can be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/clock.h"
#include "emu/registry.h"
#include "notebook/dbc_service.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

using notebook::DbcServiceConfig;

class DbcService : public testing::Test {
 protected:
  void SetUp() override { emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0}); }

  // Registers as the trigger's provider, writes one event without data and unregisters again. The
  // provider is enough to reach the service; no service handle is involved.
  static void Trigger() {
    REGHANDLE registration = 0;
    ASSERT_EQ(EventRegister(&notebook::kDbcTriggerProvider, nullptr, nullptr, &registration),
              static_cast<ULONG>(ERROR_SUCCESS));
    const EVENT_DESCRIPTOR descriptor{};
    EXPECT_EQ(EventWrite(registration, &descriptor, 0, nullptr), static_cast<ULONG>(ERROR_SUCCESS));
    EventUnregister(registration);
  }

  // The status as a caller of the manager reads it.
  static SERVICE_STATUS Query() {
    // The zeroed status reads as no valid state if the query fails, so it cannot pass for
    // SERVICE_STOPPED.
    SERVICE_STATUS status{};
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = OpenServiceW(manager, notebook::kDbcServiceName, SERVICE_QUERY_STATUS);
    EXPECT_NE(service, nullptr);
    EXPECT_TRUE(QueryServiceStatus(service, &status));
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return status;
  }

  // ControlService's answer, or its last error when it failed.
  static DWORD Control(DWORD code) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = OpenServiceW(manager, notebook::kDbcServiceName, SERVICE_ALL_ACCESS);
    SERVICE_STATUS status{};
    // The last error is read before the handles are closed, since closing them may change it.
    const DWORD answer = ControlService(service, code, &status) ? ERROR_SUCCESS : GetLastError();
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return answer;
  }

  static std::string Key(const std::string& key) {
    for (const auto& k : notebook::StateKeys())
      if (k.key == key) return k.get();
    return "<none>";
  }
};

TEST_F(DbcService, StoppedUntilTriggeredThenStartPendingWithRisingCheckPointsThenRunning) {
  notebook::InstallDbcService({.startMs = 2500, .checkPointEveryMs = 1000});
  EXPECT_EQ(Query().dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));
  // Time alone does not start the service; without a trigger it stays stopped.
  emu::clock::Advance(10000);
  EXPECT_EQ(Query().dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));

  Trigger();
  struct Step {
    ULONGLONG advanceMs;
    DWORD state;
    DWORD checkPoint;
  };
  // The advances add up to 0, 999, 1000, 2000 and 2500 ms. The check point starts at 1 and rises
  // with each full 1000 ms, to 2 and then 3; at 2500 ms the start is over and it falls back to 0.
  for (const Step s : {Step{0, SERVICE_START_PENDING, 1}, Step{999, SERVICE_START_PENDING, 1},
                       Step{1, SERVICE_START_PENDING, 2}, Step{1000, SERVICE_START_PENDING, 3},
                       Step{500, SERVICE_RUNNING, 0}}) {
    emu::clock::Advance(s.advanceMs);
    const SERVICE_STATUS status = Query();
    EXPECT_EQ(status.dwCurrentState, s.state);
    EXPECT_EQ(status.dwCheckPoint, s.checkPoint);
  }
  EXPECT_EQ(notebook::DbcService().triggers, 1u);
  EXPECT_EQ(Key("dbc.state"), "running");

  // A trigger while it runs is seen but changes nothing.
  Trigger();
  EXPECT_EQ(notebook::DbcService().triggers, 2u);
  EXPECT_EQ(Query().dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
}

TEST_F(DbcService, TriggerNotConfiguredOrStartThatNeverEnds) {
  // The event is still counted here, though it does not start the service.
  notebook::InstallDbcService({.startsOnTrigger = false});
  Trigger();
  EXPECT_EQ(Query().dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_EQ(notebook::DbcService().triggers, 1u);

  // With an interval of 0 the check point never rises, so after an hour the service is still
  // pending at 1. A caller that waits for progress sees none.
  notebook::InstallDbcService({.startMs = INFINITE, .checkPointEveryMs = 0});
  Trigger();
  emu::clock::Advance(3600 * 1000);
  const SERVICE_STATUS status = Query();
  EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_START_PENDING));
  EXPECT_EQ(status.dwCheckPoint, 1u);
}

TEST_F(DbcService, ReinstallingLeavesOneServiceAndOneWatcher) {
  notebook::InstallDbcService({.startMs = 0});
  notebook::InstallDbcService({.startMs = 0});
  Trigger();
  // A watcher left from the first installation would make this 2.
  EXPECT_EQ(notebook::DbcService().triggers, 1u);
  EXPECT_EQ(Query().dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));

  notebook::InstallDbcService({.installed = false});
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  EXPECT_EQ(OpenServiceW(manager, notebook::kDbcServiceName, SERVICE_QUERY_STATUS), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
  CloseServiceHandle(manager);
  // The count from the earlier installation is gone together with the service.
  EXPECT_EQ(notebook::DbcService().triggers, 0u);
}

TEST_F(DbcService, RecordsWhatEachCodeSwitchedAndRefusesOthers) {
  notebook::InstallDbcService({.startMs = 0});
  // Stopped: the manager refuses every code before the service sees it.
  EXPECT_EQ(Control(134), static_cast<DWORD>(ERROR_SERVICE_NOT_ACTIVE));
  Trigger();
  // These four codes each switch one thing on; with a start time of 0 the service already runs
  // after the trigger and takes them at once.
  for (const DWORD code : {134u, 135u, 136u, 161u}) EXPECT_EQ(Control(code), static_cast<DWORD>(ERROR_SUCCESS));
  notebook::DbcServiceState state = notebook::DbcService();
  EXPECT_TRUE(state.batteryStretch && state.suspended && state.lidBeep && state.opticalDriveOff);
  EXPECT_EQ(Key("dbc.battery_stretch"), "1");

  // These three switch off the stretch, the suspension and the lid beep. The optical drive has no
  // code in this list, so the check below leaves it out.
  for (const DWORD code : {150u, 151u, 154u}) EXPECT_EQ(Control(code), static_cast<DWORD>(ERROR_SUCCESS));
  state = notebook::DbcService();
  EXPECT_FALSE(state.batteryStretch || state.suspended || state.lidBeep);
  // 152 is no code of the service.
  EXPECT_EQ(Control(152), static_cast<DWORD>(ERROR_INVALID_SERVICE_CONTROL));
  // The list keeps the order of arrival. It lacks the first 134, which the manager refused while
  // the service was stopped, but holds 152, which reached the service and was refused there.
  EXPECT_EQ(notebook::DbcServiceControls(), (std::vector<DWORD>{134, 135, 136, 161, 150, 151, 154, 152}));

  // Stopped again, the next trigger starts it again.
  EXPECT_EQ(Control(SERVICE_CONTROL_STOP), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Query().dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));
  Trigger();
  EXPECT_EQ(Query().dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
}

TEST_F(DbcService, StateKeysReadAndSetTheService) {
  notebook::InstallDbcService({});
  std::string error;
  EXPECT_EQ(Key("dbc.state"), "stopped");
  // Setting the key moves the service straight to running, without a trigger or a pending start.
  EXPECT_TRUE(notebook::SetStateKey("dbc.state", "running", error)) << error;
  EXPECT_EQ(Query().dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_FALSE(notebook::SetStateKey("dbc.state", "paused", error));
  EXPECT_TRUE(notebook::SetStateKey("dbc.lid_beep", "1", error)) << error;
  EXPECT_TRUE(notebook::DbcService().lidBeep);
  // This key takes numbers, unlike audio.muted with its yes and no, and a refusal must leave an
  // error text.
  EXPECT_FALSE(notebook::SetStateKey("dbc.lid_beep", "yes", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DbcService, KeepsItsBatteryStretchWhereTheProductReadsIt) {
  constexpr char16_t kData[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data";
  notebook::InstallDbcService({.startMs = 0});
  Trigger();
  ASSERT_EQ(Control(134), static_cast<DWORD>(ERROR_SUCCESS));
  // The raw bytes are compared, lowest first, so {1, 0, 0, 0} is the number 1.
  EXPECT_EQ(emu::registry::GetValue(kData, u"DbcBatteryStretch"),
            (emu::registry::RawValue{REG_DWORD, {1, 0, 0, 0}}));
  // Switching off removes the value instead of storing a 0.
  ASSERT_EQ(Control(150), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(emu::registry::GetValue(kData, u"DbcBatteryStretch").has_value()) << "off reads as the default 0";
}

}  // namespace

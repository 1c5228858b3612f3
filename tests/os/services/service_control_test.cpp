#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "emu/machine.h"
#include "emu/services.h"
#include "windows.h"

namespace {

constexpr const char16_t* kName = u"Zolt DBC Service";

class ServiceControl : public testing::Test {
 protected:
  void SetUp() override { registerService(SERVICE_RUNNING); }

  void registerService(DWORD state, DWORD accepted = SERVICE_ACCEPT_STOP) {
    emu::services::ServiceSpec definition;
    definition.name = kName;
    definition.displayName = u"Zolt DBC Service";
    definition.status.dwCurrentState = state;
    definition.status.dwControlsAccepted = accepted;
    definition.processId = 4242;
    emu::services::RegisterService(std::move(definition));
  }

  // A service handle with the rights asked; the manager handle is closed again.
  SC_HANDLE open(DWORD access) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    EXPECT_NE(manager, nullptr);
    SC_HANDLE service = OpenServiceW(manager, kName, access);
    CloseServiceHandle(manager);
    return service;
  }
};

TEST_F(ServiceControl, EachOperationNeedsItsRight) {
  struct Case {
    const char* what;
    DWORD granted;
    DWORD denied;
    std::function<BOOL(SC_HANDLE)> op;
  };
  SERVICE_STATUS status{};
  std::vector<Case> cases = {
      {"query", SERVICE_QUERY_STATUS, SERVICE_USER_DEFINED_CONTROL,
       [&](SC_HANDLE h) { return QueryServiceStatus(h, &status); }},
      {"user control", SERVICE_USER_DEFINED_CONTROL, SERVICE_QUERY_STATUS | SERVICE_STOP,
       [&](SC_HANDLE h) { return ControlService(h, 134, &status); }},
      {"user control by generic execute", GENERIC_EXECUTE, GENERIC_READ,
       [&](SC_HANDLE h) { return ControlService(h, 161, &status); }},
      {"stop", SERVICE_STOP, SERVICE_USER_DEFINED_CONTROL,
       [&](SC_HANDLE h) { return ControlService(h, SERVICE_CONTROL_STOP, &status); }},
      {"interrogate", SERVICE_INTERROGATE, SERVICE_QUERY_STATUS,
       [&](SC_HANDLE h) { return ControlService(h, SERVICE_CONTROL_INTERROGATE, &status); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    registerService(SERVICE_RUNNING);
    SC_HANDLE without = open(c.denied);
    ASSERT_NE(without, nullptr);
    SetLastError(0);
    EXPECT_FALSE(c.op(without));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(emu::services::ControlLog(kName).empty()) << "a denied control never reaches the service";
    SC_HANDLE with = open(c.granted);
    EXPECT_TRUE(c.op(with));
    CloseServiceHandle(without);
    CloseServiceHandle(with);
  }
  EXPECT_EQ(emu::services::OpenHandleCount(), 0u);
}

TEST_F(ServiceControl, StartNeedsTheStartRight) {
  registerService(SERVICE_STOPPED);
  SC_HANDLE h = open(SERVICE_QUERY_STATUS);
  EXPECT_FALSE(StartServiceW(h, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(emu::services::Status(kName).dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));
  CloseServiceHandle(h);
}

TEST_F(ServiceControl, OpensAreCheckedAgainstWhatIsGranted) {
  emu::services::ServiceSpec definition;
  definition.name = u"Locked";
  definition.granted = SERVICE_QUERY_STATUS;
  emu::services::RegisterService(definition);
  SC_HANDLE manager = OpenSCManagerW(nullptr, SERVICES_ACTIVE_DATABASEW, SC_MANAGER_CONNECT);
  EXPECT_EQ(OpenServiceW(manager, u"Locked", SERVICE_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SC_HANDLE ok = OpenServiceW(manager, u"locked", SERVICE_QUERY_STATUS);
  EXPECT_NE(ok, nullptr) << "service names ignore case";
  EXPECT_EQ(OpenServiceW(manager, u"Missing", SERVICE_QUERY_STATUS), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
  EXPECT_EQ(OpenServiceW(ok, kName, SERVICE_QUERY_STATUS), nullptr) << "a service handle is no manager";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseServiceHandle(ok);
  CloseServiceHandle(manager);

  emu::services::SetManagerAccess(SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS);
  EXPECT_EQ(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  manager = OpenSCManagerW(nullptr, nullptr, 0x15);
  EXPECT_NE(manager, nullptr);
  CloseServiceHandle(manager);
}

TEST_F(ServiceControl, ControlsDependOnStateAndWhatTheServiceAccepts) {
  struct Case {
    DWORD state;
    DWORD accepted;
    DWORD control;
    DWORD error;  // 0: delivered
  };
  const Case cases[] = {
      {SERVICE_STOPPED, SERVICE_ACCEPT_STOP, 134, ERROR_SERVICE_NOT_ACTIVE},
      {SERVICE_STOPPED, SERVICE_ACCEPT_STOP, SERVICE_CONTROL_STOP, ERROR_SERVICE_NOT_ACTIVE},
      {SERVICE_START_PENDING, SERVICE_ACCEPT_STOP, 150, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
      {SERVICE_STOP_PENDING, SERVICE_ACCEPT_STOP, 161, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
      {SERVICE_RUNNING, SERVICE_ACCEPT_STOP, 134, 0},
      {SERVICE_RUNNING, 0, 255, 0},
      {SERVICE_PAUSED, SERVICE_ACCEPT_PAUSE_CONTINUE, 154, 0},
      {SERVICE_RUNNING, 0, SERVICE_CONTROL_STOP, ERROR_INVALID_SERVICE_CONTROL},
      {SERVICE_RUNNING, SERVICE_ACCEPT_STOP, SERVICE_CONTROL_PAUSE, ERROR_INVALID_SERVICE_CONTROL},
      {SERVICE_RUNNING, SERVICE_ACCEPT_SHUTDOWN, SERVICE_CONTROL_SHUTDOWN, ERROR_INVALID_SERVICE_CONTROL},
      {SERVICE_RUNNING, SERVICE_ACCEPT_STOP, 127, ERROR_INVALID_SERVICE_CONTROL},
      {SERVICE_RUNNING, SERVICE_ACCEPT_STOP, 256, ERROR_INVALID_PARAMETER},
      {SERVICE_RUNNING, SERVICE_ACCEPT_STOP, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " control " << c.control);
    registerService(c.state, c.accepted);
    SC_HANDLE h = open(SERVICE_ALL_ACCESS);
    SERVICE_STATUS status{};
    SetLastError(0);
    EXPECT_EQ(ControlService(h, c.control, &status), c.error == 0 ? TRUE : FALSE);
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error);
    }
    bool delivered = !emu::services::ControlLog(kName).empty();
    EXPECT_EQ(delivered, c.error == 0);
    if (c.error == 0 || c.error == ERROR_SERVICE_NOT_ACTIVE || c.error == ERROR_SERVICE_CANNOT_ACCEPT_CTRL) {
      EXPECT_EQ(status.dwCurrentState, c.state) << "the caller learns the present state";
    }
    CloseServiceHandle(h);
  }
}

TEST_F(ServiceControl, ServiceHandlerAnswersAndLogKeepsOrder) {
  emu::services::ServiceSpec definition;
  definition.name = kName;
  definition.status.dwCurrentState = SERVICE_RUNNING;
  definition.onControl = [](DWORD control) {
    if (control == 150) emu::services::SetStatus(kName, SERVICE_PAUSED);
    return control == 136 ? static_cast<DWORD>(ERROR_INVALID_SERVICE_CONTROL) : static_cast<DWORD>(NO_ERROR);
  };
  emu::services::RegisterService(definition);
  SC_HANDLE h = open(SERVICE_USER_DEFINED_CONTROL);
  SERVICE_STATUS status{};
  EXPECT_TRUE(ControlService(h, 134, &status));
  EXPECT_FALSE(ControlService(h, 136, &status));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SERVICE_CONTROL));
  EXPECT_TRUE(ControlService(h, 150, &status));
  EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_PAUSED)) << "status read after the handler ran";
  EXPECT_EQ(emu::services::ControlLog(kName), (std::vector<DWORD>{134, 136, 150}));
  CloseServiceHandle(h);
}

TEST_F(ServiceControl, StopWithoutHandlerStopsTheService) {
  SC_HANDLE h = open(SERVICE_STOP | SERVICE_QUERY_STATUS);
  SERVICE_STATUS status{};
  EXPECT_TRUE(ControlService(h, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));
  EXPECT_FALSE(ControlService(h, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_NOT_ACTIVE));
  CloseServiceHandle(h);
}

TEST_F(ServiceControl, StatusExReportsSizeProgressAndProcess) {
  emu::services::SetStatus(kName, SERVICE_START_PENDING, 3, 2000);
  SC_HANDLE h = open(SERVICE_QUERY_STATUS);
  BYTE buffer[40];
  std::memset(buffer, 0xCC, sizeof(buffer));
  DWORD needed = 0;
  EXPECT_FALSE(QueryServiceStatusEx(h, SC_STATUS_PROCESS_INFO, buffer, 35, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, 36u);
  EXPECT_EQ(buffer[0], 0xCC);

  // An odd address: the record is written bytewise.
  ASSERT_TRUE(QueryServiceStatusEx(h, SC_STATUS_PROCESS_INFO, buffer + 1, 36, &needed));
  SERVICE_STATUS_PROCESS record;
  std::memcpy(&record, buffer + 1, sizeof(record));
  EXPECT_EQ(record.dwServiceType, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS));
  EXPECT_EQ(record.dwCurrentState, static_cast<DWORD>(SERVICE_START_PENDING));
  EXPECT_EQ(record.dwCheckPoint, 3u);
  EXPECT_EQ(record.dwWaitHint, 2000u);
  EXPECT_EQ(record.dwProcessId, 4242u);
  EXPECT_EQ(buffer[37], 0xCC);

  EXPECT_FALSE(QueryServiceStatusEx(h, static_cast<SC_STATUS_TYPE>(1), buffer, 40, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  CloseServiceHandle(h);
}

TEST_F(ServiceControl, StartRunsTheServiceStartPath) {
  std::vector<DWORD> stateSeenByStart;
  emu::services::ServiceSpec definition;
  definition.name = kName;
  definition.onStart = [&](const std::vector<std::u16string>& args) {
    stateSeenByStart.push_back(emu::services::Status(kName).dwCurrentState);
    if (!args.empty() && args[0] == u"fail") return static_cast<DWORD>(ERROR_SERVICE_REQUEST_TIMEOUT);
    emu::services::SetStatus(kName, SERVICE_RUNNING);
    return static_cast<DWORD>(NO_ERROR);
  };
  emu::services::RegisterService(definition);
  SC_HANDLE h = open(SERVICE_START | SERVICE_QUERY_STATUS);

  LPCWSTR failArgs[] = {u"fail"};
  EXPECT_FALSE(StartServiceW(h, 1, failArgs));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_REQUEST_TIMEOUT));
  EXPECT_EQ(emu::services::Status(kName).dwCurrentState, static_cast<DWORD>(SERVICE_STOPPED));

  EXPECT_TRUE(StartServiceW(h, 0, nullptr));
  EXPECT_EQ(stateSeenByStart, (std::vector<DWORD>{SERVICE_START_PENDING, SERVICE_START_PENDING}));
  SERVICE_STATUS status{};
  ASSERT_TRUE(QueryServiceStatus(h, &status));
  EXPECT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_FALSE(StartServiceW(h, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_ALREADY_RUNNING));
  CloseServiceHandle(h);
}

TEST_F(ServiceControl, DisabledServiceDoesNotStart) {
  emu::services::ServiceSpec definition;
  definition.name = kName;
  definition.startType = SERVICE_DISABLED;
  emu::services::RegisterService(definition);
  EXPECT_EQ(emu::services::Start(kName), static_cast<DWORD>(ERROR_SERVICE_DISABLED));
  EXPECT_EQ(emu::services::Start(u"Missing"), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
}

TEST_F(ServiceControl, SlowControlHandlerBlocksOnlyItsCaller) {
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  emu::services::ServiceSpec definition;
  definition.name = kName;
  definition.status.dwCurrentState = SERVICE_RUNNING;
  definition.onControl = [&](DWORD) {
    entered.set_value();
    released.wait();
    return static_cast<DWORD>(NO_ERROR);
  };
  emu::services::RegisterService(definition);
  SC_HANDLE h = open(SERVICE_ALL_ACCESS);
  std::thread blocked([&] {
    SERVICE_STATUS status{};
    ControlService(h, 161, &status);
  });
  entered.get_future().wait();
  // The same service answers queries and reports progress while its handler runs.
  SERVICE_STATUS status{};
  EXPECT_TRUE(QueryServiceStatus(h, &status));
  emu::services::SetStatus(kName, SERVICE_RUNNING, 1);
  SC_HANDLE second = open(SERVICE_QUERY_STATUS);
  EXPECT_NE(second, nullptr);
  release.set_value();
  blocked.join();
  EXPECT_EQ(emu::services::ControlLog(kName), (std::vector<DWORD>{161}));
  CloseServiceHandle(second);
  CloseServiceHandle(h);
}

TEST_F(ServiceControl, HandlesCloseOnceAndResetEmptiesTheArea) {
  SC_HANDLE h = open(SERVICE_QUERY_STATUS);
  EXPECT_EQ(emu::services::OpenHandleCount(), 1u);
  EXPECT_TRUE(CloseServiceHandle(h));
  EXPECT_FALSE(CloseServiceHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SERVICE_STATUS status{};
  EXPECT_FALSE(QueryServiceStatus(h, &status));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  h = open(SERVICE_QUERY_STATUS);
  emu::ResetMachine();
  EXPECT_EQ(emu::services::OpenHandleCount(), 0u);
  EXPECT_FALSE(QueryServiceStatus(h, &status));
  EXPECT_EQ(open(SERVICE_QUERY_STATUS), nullptr);
}

}  // namespace

// Events and the waits: wait-any, wait-all, time-outs and bad handles.
#include <gtest/gtest.h>

#include "emu/clock.h"
#include "emu/kernel.h"
#include "windows.h"

namespace {

class Waits : public testing::Test {
 protected:
  void SetUp() override { emu::clock::UseVirtualTime(SYSTEMTIME{2026, 1, 0, 15, 12, 0, 0, 0}); }
};

TEST_F(Waits, AutoResetWakesOneWaitManualResetStays) {
  HANDLE autoEv = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  HANDLE manualEv = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(manualEv, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manualEv, 0), WAIT_OBJECT_0);
  ResetEvent(manualEv);
  EXPECT_EQ(WaitForSingleObject(manualEv, 0), WAIT_TIMEOUT);
  CloseHandle(autoEv);
  CloseHandle(manualEv);
}

TEST_F(Waits, WaitAnyAnswersTheLowestSignalledAndTakesOnlyIt) {
  HANDLE a = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE b = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  HANDLE c = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  HANDLE all[] = {a, b, c};
  EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  for (HANDLE h : all) CloseHandle(h);
}

TEST_F(Waits, WaitAllTakesNothingUntilEverythingIsSignalled) {
  HANDLE a = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  HANDLE b = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE both[] = {a, b};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0) << "a was not consumed by the failed wait-all";
  SetEvent(a);
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(Waits, TimeOutAdvancesVirtualTimeToTheDeadline) {
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const ULONGLONG before = GetTickCount64();
  EXPECT_EQ(WaitForSingleObject(ev, 5000), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount64() - before, 5000u);
  CloseHandle(ev);
}

DWORD SignalAfterStart(LPVOID p) {
  SetEvent(static_cast<HANDLE>(p));
  return 0;
}

TEST_F(Waits, AnotherThreadCanSignalAWaitThatBlocks) {
  emu::clock::UseRealTime();
  HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, SignalAfterStart, ev, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(ev, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  CloseHandle(t);
  CloseHandle(ev);
}

TEST_F(Waits, FaceSignalReleasesAWaitingThread) {
  emu::clock::UseRealTime();
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, u"Global\\Go");
  HANDLE waiter = CreateThread(
      nullptr, 0, [](LPVOID p) { return WaitForSingleObject(static_cast<HANDLE>(p), INFINITE); }, ev, 0, nullptr);
  ASSERT_TRUE(emu::kernel::Signal(u"Global\\Go"));
  ASSERT_EQ(WaitForSingleObject(waiter, INFINITE), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeThread(waiter, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  CloseHandle(waiter);
  CloseHandle(ev);
}

TEST_F(Waits, PulseReleasesWaitersAndLeavesTheEventReset) {
  emu::clock::UseRealTime();
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, u"Pulsed");
  HANDLE waiter = CreateThread(
      nullptr, 0, [](LPVOID p) { return WaitForSingleObject(static_cast<HANDLE>(p), INFINITE); }, ev, 0, nullptr);
  // Pulse only once the waiter waits; until then a pulse would release nobody.
  while (WaitForSingleObject(waiter, 0) == WAIT_TIMEOUT) {
    PulseEvent(ev);
    Sleep(1);
  }
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  CloseHandle(waiter);
  CloseHandle(ev);
}

TEST_F(Waits, BadArgumentsFail) {
  HANDLE ev = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  struct Case {
    const char* label;
    DWORD count;
    HANDLE handles[2];
    BOOL all;
    DWORD error;
  };
  const Case cases[] = {
      {"never opened", 1, {reinterpret_cast<HANDLE>(0x4444), nullptr}, FALSE, ERROR_INVALID_HANDLE},
      {"null handle", 1, {nullptr, nullptr}, FALSE, ERROR_INVALID_HANDLE},
      {"bad among good", 2, {ev, reinterpret_cast<HANDLE>(0x4444)}, FALSE, ERROR_INVALID_HANDLE},
      {"no handles", 0, {ev, nullptr}, FALSE, ERROR_INVALID_PARAMETER},
      {"one object twice for all", 2, {ev, ev}, TRUE, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED) << c.label;
    EXPECT_EQ(GetLastError(), c.error) << c.label;
  }
  HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  CloseHandle(closed);
  EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(ev);
}

}  // namespace

// The platform clock in virtual time: Sleep, ticks, timers.
#include <gtest/gtest.h>

#include "emu/clock.h"
#include "emu/kernel.h"
#include "emu/machine.h"
#include "windows.h"

namespace {

// File times and timer due times count units of 100 ns, so one millisecond is 10000 of them.
constexpr LONGLONG kMs = 10000;

// Starts each test at 08:00 UTC on 10 March 2026 in virtual time, so elapsed times can be compared
// exactly.
class VirtualClock : public testing::Test {
 protected:
  // The third field is the day of the week, left at 0. The first test still reads back 2, so the
  // weekday must be computed from the date.
  void SetUp() override { emu::clock::UseVirtualTime(SYSTEMTIME{2026, 3, 0, 10, 8, 0, 0, 0}); }
};

TEST_F(VirtualClock, SleepAndAdvanceMoveEveryClockTogether) {
  const ULONGLONG tick = GetTickCount64();
  const ULONGLONG utc = emu::clock::Now();
  LARGE_INTEGER pc0, freq;
  QueryPerformanceCounter(&pc0);
  QueryPerformanceFrequency(&freq);
  Sleep(1500);
  emu::clock::Advance(500);
  EXPECT_EQ(GetTickCount64() - tick, 2000u);
  EXPECT_EQ(emu::clock::Now() - utc, 2000u * kMs);
  LARGE_INTEGER pc1;
  QueryPerformanceCounter(&pc1);
  // Multiplying before dividing keeps the fraction of a second that the integer division would
  // otherwise drop.
  EXPECT_EQ((pc1.QuadPart - pc0.QuadPart) * 1000 / freq.QuadPart, 2000);
  SYSTEMTIME st;
  GetSystemTime(&st);
  EXPECT_EQ(st.wHour, 8);
  EXPECT_EQ(st.wSecond, 2);
  EXPECT_EQ(st.wDayOfWeek, 2) << "10 March 2026 is a Tuesday";
}

TEST_F(VirtualClock, LeavingVirtualTimeKeepsTicksMonotonic) {
  // Ten days ahead puts the tick count far beyond what real time has reached, so simply switching
  // back to the real counter would make it jump backwards.
  emu::clock::Advance(10ull * 24 * 3600 * 1000);
  const ULONGLONG ahead = GetTickCount64();
  emu::clock::UseRealTime();
  EXPECT_FALSE(emu::clock::IsVirtual());
  EXPECT_GE(GetTickCount64(), ahead);
}

TEST_F(VirtualClock, RelativeOneShotTimerSignalsAtItsDueTime) {
  HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  LARGE_INTEGER due;
  // A negative due time is relative to now; a positive one is an absolute file time.
  due.QuadPart = -3000 * kMs;
  ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);
  // Stops one millisecond short of the 3000, so the two checks around the next Sleep pin the
  // signal to the exact due time.
  Sleep(2999);
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);
  Sleep(1);
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0) << "manual timers stay signalled";
  CloseHandle(timer);
}

TEST_F(VirtualClock, WaitOnATimerEndsAtTheTimerNotTheDeadline) {
  HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  LARGE_INTEGER due;
  due.QuadPart = -250 * kMs;
  SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
  const ULONGLONG before = GetTickCount64();
  // No other thread moves the clock here, so the wait itself must advance it, and only to the
  // nearer of the two times: 250 ms, not 10000.
  EXPECT_EQ(WaitForSingleObject(timer, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount64() - before, 250u);
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT) << "a synchronization timer is taken by one wait";
  CloseHandle(timer);
}

// Thread body: its exit code is the result of the wait, which the test reads back with
// GetExitCodeThread.
DWORD WaitEndlessly(LPVOID p) { return WaitForSingleObject(static_cast<HANDLE>(p), INFINITE); }

TEST_F(VirtualClock, SleepReleasesAnEndlessWaitOnATimerThatFallsDue) {
  HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, u"Global\\Endless");
  LARGE_INTEGER due;
  due.QuadPart = -1000 * kMs;
  SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
  const ULONGLONG before = GetTickCount64();
  HANDLE waiter = CreateThread(nullptr, 0, WaitEndlessly, timer, 0, nullptr);
  // The endless wait does not move the clock by itself.
  EXPECT_EQ(WaitForSingleObject(waiter, 0), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount64(), before);
  // Moving the clock from this thread makes the timer fall due, and that must wake the other
  // thread.
  Sleep(1000);
  // Waiting for the thread to end must not move the clock either; the check for exactly 1000 ms
  // below depends on it. The timer is closed only after this, since the thread uses its handle.
  ASSERT_EQ(WaitForSingleObject(waiter, INFINITE), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeThread(waiter, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount64() - before, 1000u);
  CloseHandle(waiter);
  CloseHandle(timer);
}

TEST_F(VirtualClock, AbsoluteDueTimeIsAFileTime) {
  HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, u"Global\\Abs");
  LARGE_INTEGER due;
  due.QuadPart = static_cast<LONGLONG>(emu::clock::Now()) + 60000 * kMs;
  SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
  emu::clock::Advance(59999);
  // Reads the state by name instead of waiting, so the check cannot use up a signal or move the
  // clock.
  EXPECT_FALSE(emu::kernel::State(u"Global\\Abs").signalled);
  emu::clock::Advance(1);
  EXPECT_TRUE(emu::kernel::State(u"Global\\Abs").signalled);
  // A single unit of 100 ns in the past is enough.
  due.QuadPart = static_cast<LONGLONG>(emu::clock::Now()) - 1;
  SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0) << "a due time in the past signals at once";
  CloseHandle(timer);
}

TEST_F(VirtualClock, PeriodicTimerSignalsEachPeriodAndCancelStopsIt) {
  HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  LARGE_INTEGER due;
  due.QuadPart = -100 * kMs;
  // The period is in milliseconds, while the due time is in units of 100 ns.
  SetWaitableTimer(timer, &due, 1000, nullptr, nullptr, FALSE);
  const ULONGLONG start = GetTickCount64();
  // First at the due time, then once per period: 100, 1100, 2100. Each wait takes its signal, so
  // the next one has to run on to the following period.
  for (ULONGLONG expected : {100u, 1100u, 2100u}) {
    ASSERT_EQ(WaitForSingleObject(timer, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount64() - start, expected);
  }
  CancelWaitableTimer(timer);
  // Without the cancel, the signal at 3100 ms would end this wait well before its 5 seconds are
  // up.
  EXPECT_EQ(WaitForSingleObject(timer, 5000), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(timer);
}

TEST_F(VirtualClock, NamedTimerIsSharedAndBadCallsFail) {
  HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, u"Global\\Tm");
  // SYNCHRONIZE permits waiting but not setting, which is why the call on this handle is refused
  // although its due time is valid.
  HANDLE opened = OpenWaitableTimerW(SYNCHRONIZE, FALSE, u"Global\\Tm");
  ASSERT_NE(opened, nullptr);
  LARGE_INTEGER due;
  due.QuadPart = -kMs;
  EXPECT_FALSE(SetWaitableTimer(opened, &due, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(SetWaitableTimer(timer, nullptr, 0, nullptr, nullptr, FALSE));
  EXPECT_FALSE(SetWaitableTimer(timer, &due, -1, nullptr, nullptr, FALSE));
  EXPECT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
  // Set through one handle and seen through the other: both names lead to the same timer.
  EXPECT_EQ(WaitForSingleObject(opened, 10), WAIT_OBJECT_0);
  CloseHandle(opened);
  CloseHandle(timer);
}

TEST(Clock, ResetReturnsToRealTime) {
  emu::clock::UseVirtualTime(SYSTEMTIME{2020, 1, 0, 1, 0, 0, 0, 0});
  EXPECT_TRUE(emu::clock::IsVirtual());
  emu::ResetMachine();
  EXPECT_FALSE(emu::clock::IsVirtual());
  SYSTEMTIME st;
  GetSystemTime(&st);
  // The virtual year was 2020, so a year from 2024 on can only come from the real clock.
  EXPECT_GE(st.wYear, 2024);
}

}  // namespace

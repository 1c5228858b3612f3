// Threads: suspension, exit codes, start failures, the current thread and the
// per-thread last error.
#include <gtest/gtest.h>

#include <atomic>

#include "emu/kernel.h"
#include "windows.h"

namespace {

std::atomic<int> runs{0};

DWORD CountAndReturn(LPVOID p) {
  ++runs;
  return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(p));
}

DWORD WaitForGo(LPVOID p) { return WaitForSingleObject(static_cast<HANDLE>(p), INFINITE) == WAIT_OBJECT_0 ? 9 : 1; }

TEST(Threads, SuspendedThreadRunsOnlyAfterResume) {
  runs = 0;
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, CountAndReturn, reinterpret_cast<LPVOID>(42), CREATE_SUSPENDED, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(runs.load(), 0);
  EXPECT_EQ(ResumeThread(t), 1u);
  ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(runs.load(), 1);
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(ResumeThread(t), 0u) << "a running or ended thread has no suspensions left";
  CloseHandle(t);
  EXPECT_EQ(ResumeThread(t), static_cast<DWORD>(-1));
}

TEST(Threads, StillActiveWhileRunningAndThreadIdIsItsOwn) {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, WaitForGo, go, 0, &id);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  SetEvent(go);
  WaitForSingleObject(t, INFINITE);
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 9u);
  CloseHandle(t);
  CloseHandle(go);
}

TEST(Threads, InjectedStartFailuresFailThatManyStarts) {
  emu::kernel::FailNextThreadStarts(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(CreateThread(nullptr, 0, CountAndReturn, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  }
  HANDLE t = CreateThread(nullptr, 0, CountAndReturn, nullptr, 0, nullptr);
  ASSERT_NE(t, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::Thread), 0u);
}

TEST(Threads, LastErrorIsPerThread) {
  SetLastError(1234);
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID) {
        DWORD seen = GetLastError();
        SetLastError(77);
        return seen;
      },
      nullptr, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  DWORD code = 1;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(GetLastError(), 1234u);
  CloseHandle(t);
}

TEST(Threads, CurrentThreadDuplicatesToAWaitableHandle) {
  HANDLE self = nullptr;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) {
        auto* out = static_cast<HANDLE*>(p);
        return DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), out, 0, FALSE,
                               DUPLICATE_SAME_ACCESS)
                   ? 0u
                   : 1u;
      },
      &self, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(WaitForSingleObject(self, 0), WAIT_OBJECT_0) << "the duplicate is the ended thread";
  EXPECT_TRUE(CloseHandle(GetCurrentThread())) << "pseudo handles close harmlessly";
  CloseHandle(self);
  CloseHandle(t);
}

TEST(Threads, LocalAllocZeroesOnRequest) {
  auto* p = static_cast<BYTE*>(LocalAlloc(LPTR, 64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(LocalFree(p), nullptr);
}

}  // namespace

// Mutex ownership, recursion and abandonment.
#include <gtest/gtest.h>

#include "emu/kernel.h"
#include "windows.h"

namespace {

// Takes the mutex and returns without releasing it, so the mutex is abandoned when the thread
// ends.
DWORD TakeAndEnd(LPVOID p) {
  return WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
}

// Passes the outcome back as the exit code: 1 if the release worked, otherwise the error. The
// error has to be read on this thread, because the last error is kept per thread.
DWORD ReleaseFromOtherThread(LPVOID p) {
  if (ReleaseMutex(static_cast<HANDLE>(p))) return 1;
  return GetLastError();
}

// Creating it as initial owner counts as the first take and the wait as the second, so it needs
// two releases. A third finds no owner and fails.
TEST(Mutex, OwnerTakesItRecursivelyAndReleasesAsOften) {
  HANDLE m = CreateMutexW(nullptr, TRUE, u"Global\\Rec");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  // Tried on behalf of another process, which must time out while this thread owns it.
  EXPECT_EQ(emu::kernel::Hold(u"Global\\Rec"), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(emu::kernel::State(u"Global\\Rec").held) << "taken twice, released once";
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(emu::kernel::State(u"Global\\Rec").held);
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  CloseHandle(m);
}

TEST(Mutex, NonOwnerCannotRelease) {
  HANDLE m = CreateMutexW(nullptr, TRUE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, ReleaseFromOtherThread, m, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, static_cast<DWORD>(ERROR_NOT_OWNER));
  // Succeeds only because the other thread's attempt changed nothing.
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(t);
  CloseHandle(m);
}

TEST(Mutex, HeldByTheOtherProcessUntilItReleases) {
  ASSERT_TRUE(emu::kernel::CreateMutex(u"Global\\Shared"));
  // Hold and Release play the other process. The checks between them see the mutex from this side,
  // where it can neither be taken nor released.
  ASSERT_EQ(emu::kernel::Hold(u"Global\\Shared"), WAIT_OBJECT_0);
  auto state = emu::kernel::State(u"Global\\Shared");
  EXPECT_TRUE(state.held);
  EXPECT_NE(state.ownerThread, GetCurrentThreadId());
  HANDLE m = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, u"Global\\Shared");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  ASSERT_TRUE(emu::kernel::Release(u"Global\\Shared"));
  // The release makes the mutex free, and this wait passes ownership to the current thread, after
  // which the other side can no longer release it.
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  EXPECT_EQ(emu::kernel::State(u"Global\\Shared").ownerThread, GetCurrentThreadId());
  EXPECT_FALSE(emu::kernel::Release(u"Global\\Shared")) << "the face no longer owns it";
  ReleaseMutex(m);
  CloseHandle(m);
}

TEST(Mutex, OwnerThreadEndingAbandonsIt) {
  HANDLE m = CreateMutexW(nullptr, FALSE, u"Abandoned");
  HANDLE t = CreateThread(nullptr, 0, TakeAndEnd, m, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(emu::kernel::State(u"Abandoned").abandoned);
  EXPECT_FALSE(emu::kernel::State(u"Abandoned").held);
  HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The event is never signalled, so only the mutex at index 1 can end the wait. The answer is
  // then WAIT_ABANDONED_0 plus that index.
  HANDLE both[] = {other, m};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_ABANDONED_0 + 1));
  EXPECT_FALSE(emu::kernel::State(u"Abandoned").abandoned) << "reported once";
  EXPECT_TRUE(ReleaseMutex(m)) << "the waiter owns it now";
  // An ordinary result, since the abandonment was handed to the earlier waiter.
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  ReleaseMutex(m);
  for (HANDLE h : {t, m, other}) CloseHandle(h);
}

TEST(Mutex, OtherProcessEndingAbandonsIt) {
  HANDLE m = CreateMutexW(nullptr, FALSE, u"Global\\FaceOwned");
  ASSERT_EQ(emu::kernel::Hold(u"Global\\FaceOwned"), WAIT_OBJECT_0);
  // Ends the other side without a release. The next waiter still gets the mutex but is told how it
  // was left.
  emu::kernel::EndHolder(u"Global\\FaceOwned");
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_ABANDONED);
  ReleaseMutex(m);
  CloseHandle(m);
}

TEST(Mutex, WaitAllReportsAbandonedAmongSignalled) {
  // Manual reset and signalled from the start, so waiting for all can succeed at once. One
  // abandoned mutex is enough to change the overall answer, which carries its index, 1.
  HANDLE ev = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, TakeAndEnd, m, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  HANDLE both[] = {ev, m};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_ABANDONED_0 + 1));
  EXPECT_TRUE(ReleaseMutex(m));
  for (HANDLE h : {t, m, ev}) CloseHandle(h);
}

}  // namespace

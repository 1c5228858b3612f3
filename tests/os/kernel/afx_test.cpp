// The class library's synchronization objects and worker threads.
#include <gtest/gtest.h>

#include <atomic>

#include "afx.h"
#include "emu/kernel.h"

namespace {

TEST(AfxSync, EventAndMutexNameSharedObjects) {
  // The arguments ask for an event that starts unsignalled and is reset by hand. A successful Lock
  // therefore leaves it signalled, and only the ResetEvent below makes the second Lock fail.
  CEvent ev(FALSE, TRUE, u"Global\\AfxEvent");
  EXPECT_TRUE(emu::kernel::State(u"Global\\AfxEvent").exists);
  ASSERT_TRUE(emu::kernel::Signal(u"Global\\AfxEvent"));
  EXPECT_TRUE(ev.Lock(0));
  EXPECT_TRUE(ev.ResetEvent());
  EXPECT_FALSE(ev.Lock(0));

  CMutex mutex(TRUE, u"AfxMutex");
  EXPECT_EQ(emu::kernel::State(u"AfxMutex").ownerThread, GetCurrentThreadId());
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_FALSE(emu::kernel::State(u"AfxMutex").held);
  // The single ownership taken by the constructor is already given back, so another Unlock has
  // nothing to release.
  EXPECT_FALSE(mutex.Unlock());
}

// The name already belongs to a mutex, so the event cannot be created and the constructor throws.
// The handle count of 0 shows that the failed constructor left nothing open, and that the mutex
// made through emu::kernel is not counted as a handle of this process.
TEST(AfxSync, CreateFailureThrowsResourceException) {
  ASSERT_TRUE(emu::kernel::CreateMutex(u"Global\\Clash"));
  bool thrown = false;
  try {
    CEvent ev(FALSE, TRUE, u"Global\\Clash");
  } catch (CResourceException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

TEST(AfxSync, SingleLockReleasesWhatItTookWhenItEnds) {
  CMutex mutex(FALSE, u"Global\\Scoped");
  {
    CSingleLock lock(&mutex, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(emu::kernel::State(u"Global\\Scoped").held);
  }
  EXPECT_FALSE(emu::kernel::State(u"Global\\Scoped").held);

  // Hold takes the mutex on behalf of another process, so the Lock below times out at once. The
  // destructor must then leave that foreign ownership alone.
  ASSERT_EQ(emu::kernel::Hold(u"Global\\Scoped"), WAIT_OBJECT_0);
  {
    CSingleLock lock(&mutex);
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_FALSE(lock.IsLocked());
  }
  EXPECT_TRUE(emu::kernel::State(u"Global\\Scoped").held) << "a lock that took nothing releases nothing";
  emu::kernel::Release(u"Global\\Scoped");
}

// Two threads each add 1000 to a plain int, so a total of 2000 relies on the section keeping them
// apart. The section and the counter are static because a lambda without captures, as CreateThread
// needs here, can reach nothing else in the function. The counter is set to 0 explicitly, since a
// static would keep its value if the test ran again in the same process.
TEST(AfxSync, CriticalSectionExcludesOtherThreads) {
  static CCriticalSection section;
  static int counter;
  counter = 0;
  auto bump = [](LPVOID) -> DWORD {
    for (int i = 0; i < 1000; ++i) {
      CSingleLock lock(&section, TRUE);
      CSingleLock again(&section, TRUE);  // the owner may take it again
      ++counter;
    }
    return 0;
  };
  HANDLE a = CreateThread(nullptr, 0, bump, nullptr, 0, nullptr);
  HANDLE b = CreateThread(nullptr, 0, bump, nullptr, 0, nullptr);
  HANDLE both[] = {a, b};
  ASSERT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(counter, 2000);
  CloseHandle(a);
  CloseHandle(b);
}

// Shared between a test and its worker. It lives on the test's stack, so the test must wait for
// the worker before it returns.
struct Work {
  HANDLE done;
  std::atomic<int> ran{0};
};

UINT Worker(LPVOID p) {
  auto* w = static_cast<Work*>(p);
  // Counts before it signals, so whoever wakes on the event already sees the new count.
  ++w->ran;
  SetEvent(w->done);
  return 5;
}

TEST(AfxThread, SuspendedWithoutAutoDeleteIsOwnedByTheCaller) {
  Work work{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  CWinThread* thread = AfxBeginThread(Worker, &work, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(thread->m_nThreadID, 0u);
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 0), WAIT_TIMEOUT);
  EXPECT_EQ(work.ran.load(), 0);
  // Must be set while the thread is still suspended. Once it runs it could end and delete the
  // object, and the handle used below would go with it.
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread->m_hThread, &code);
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(work.ran.load(), 1);
  // Deleting the object also closes the thread handle, as the count on the next line shows.
  delete thread;
  EXPECT_EQ(emu::kernel::OpenHandles(emu::core::ObjectKind::Thread), 0u);
  CloseHandle(work.done);
}

TEST(AfxThread, AutoDeleteObjectGoesWithItsThread) {
  Work work{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  // The pointer is only compared with null. By the time the call returns, the thread may already
  // have finished and deleted the object.
  ASSERT_NE(AfxBeginThread(Worker, &work), nullptr);
  ASSERT_EQ(WaitForSingleObject(work.done, INFINITE), WAIT_OBJECT_0);
  // The object closes its thread handle as it deletes itself.
  while (emu::kernel::OpenHandles(emu::core::ObjectKind::Thread) != 0) Sleep(1);
  EXPECT_EQ(work.ran.load(), 1);
  CloseHandle(work.done);
}

TEST(AfxThread, StartFailureAnswersNull) {
  // Makes just the next thread start fail. The worker then never runs, so the null event in Work
  // is never used.
  emu::kernel::FailNextThreadStarts(1);
  Work work{nullptr};
  EXPECT_EQ(AfxBeginThread(Worker, &work), nullptr);
  EXPECT_EQ(work.ran.load(), 0);
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

}  // namespace

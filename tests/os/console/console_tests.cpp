/*
 * Checks the emulated console and desktops through the Windows calls, and uses emu::console to see
 * the machine's side, such as the text written, the desktops still open and the calls counted. The
 * console tests expect their first AllocConsole to succeed, so they need to start without a
 * console. The desktop tests follow handles: a desktop stays open until its last handle is closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "emu/console.h"
#include "emu/kernel.h"
#include "windows.h"

namespace {

TEST(Console, OneConsoleAProcess) {
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), nullptr);
  ASSERT_TRUE(AllocConsole());
  SetLastError(0);
  EXPECT_FALSE(AllocConsole());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The refused second call is counted as well.
  EXPECT_EQ(emu::console::AllocConsoleCalls(), 2);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), output);
  // An id that names no standard stream gives INVALID_HANDLE_VALUE, unlike a valid id without a
  // console, which gives null.
  EXPECT_EQ(GetStdHandle(5), INVALID_HANDLE_VALUE);
  ASSERT_TRUE(FreeConsole());
  EXPECT_FALSE(emu::console::HasConsole());
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), nullptr);
  EXPECT_FALSE(FreeConsole());
}

TEST(Console, WritesReachOnlyThePresentConsole) {
  ASSERT_TRUE(AllocConsole());
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 99;
  // The length decides what is written: six characters are "hello" and the line break, so "world"
  // stays out.
  ASSERT_TRUE(WriteConsoleA(output, "hello\nworld", 6, &written, nullptr));
  EXPECT_EQ(written, 6u);
  // An event is a valid handle of the wrong kind. The write fails and also sets the count back to
  // 0.
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(WriteConsoleA(event, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(written, 0u);
  CloseHandle(event);
  ASSERT_TRUE(FreeConsole());
  // The handle was taken while the console existed, but it stops working once the console is
  // freed. The text written before that can still be read.
  EXPECT_FALSE(WriteConsoleA(output, "late", 4, &written, nullptr));
  EXPECT_EQ(emu::console::ConsoleText(), "hello\n");
}

TEST(Console, ScreenBufferSizeIsBounded) {
  ASSERT_TRUE(AllocConsole());
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  EXPECT_EQ(emu::console::ScreenBufferSize().X, 80);
  ASSERT_TRUE(SetConsoleScreenBufferSize(output, COORD{150, 100}));
  // Zero and negative sizes are refused, and so is 32767, the largest value a COORD member can
  // hold. The 150 by 100 set before must survive all three.
  for (const COORD bad : {COORD{0, 10}, COORD{10, -1}, COORD{32767, 10}}) {
    EXPECT_FALSE(SetConsoleScreenBufferSize(output, bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(emu::console::ScreenBufferSize().X, 150);
  EXPECT_EQ(emu::console::ScreenBufferSize().Y, 100);
  EXPECT_FALSE(SetConsoleScreenBufferSize(nullptr, COORD{10, 10}));
}

// The size is passed in bytes: 64 characters make 128, enough for 63 and the terminator. The
// buffer starts zeroed, so it reads as an empty string if nothing is written.
std::u16string NameOf(HANDLE object) {
  WCHAR name[64] = {};
  DWORD needed = 0;
  EXPECT_TRUE(GetUserObjectInformationW(object, UOI_NAME, name, sizeof(name), &needed));
  return name;
}

TEST(Desktops, ASecondCreateOpensTheSameDesktop) {
  const HDESK first = CreateDesktopW(u"Spare", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_NE(first, nullptr);
  // Names are matched without regard to case, and the desktop keeps the spelling of its first
  // creation. Each create returns a handle that has to be closed.
  const HDESK second = CreateDesktopW(u"SPARE", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(emu::console::CreatedDesktops().size(), 1u);
  EXPECT_EQ(NameOf(second), u"Spare");
  ASSERT_TRUE(CloseDesktop(first));
  // The second handle still keeps the desktop open.
  EXPECT_EQ(emu::console::OpenDesktops(), std::vector<std::u16string>{u"Spare"});
  ASSERT_TRUE(CloseDesktop(second));
  EXPECT_TRUE(emu::console::OpenDesktops().empty());
  EXPECT_FALSE(CloseDesktop(second));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Desktops, RefusesBadNamesAndInjectedFailures) {
  EXPECT_EQ(CreateDesktopW(u"a\\b", nullptr, nullptr, 0, GENERIC_ALL, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(CreateDesktopW(u"", nullptr, nullptr, 0, GENERIC_ALL, nullptr), nullptr);
  // The injected error hits one create only, so the same call succeeds right after it.
  emu::console::FailNextCreateDesktop(ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(CreateDesktopW(u"Spare", nullptr, nullptr, 0, GENERIC_ALL, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  const HDESK desktop = CreateDesktopW(u"Spare", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  EXPECT_NE(desktop, nullptr);
  CloseDesktop(desktop);
}

TEST(Desktops, EveryThreadRunsOnTheDefaultDesktop) {
  const HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
  ASSERT_NE(desktop, nullptr);
  // Repeated calls return the same handle and not a new one, so the caller has nothing to close.
  // Trying to close it gives ERROR_BUSY and leaves it usable.
  EXPECT_EQ(GetThreadDesktop(GetCurrentThreadId()), desktop);
  EXPECT_EQ(NameOf(desktop), u"Default");
  EXPECT_FALSE(CloseDesktop(desktop));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
  EXPECT_EQ(NameOf(desktop), u"Default");
}

TEST(Desktops, ObjectInformationNeedsRoomForItsTerminator) {
  const HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
  // "Default" has 7 characters, so with its terminator it needs 8 * 2 = 16 bytes. The 14 offered
  // hold only the letters; the call fails, reports 16 and leaves the buffer untouched.
  WCHAR name[7] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  DWORD needed = 0;
  EXPECT_FALSE(GetUserObjectInformationW(desktop, UOI_NAME, name, 14, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, 16u);
  EXPECT_EQ(name[0], u'x');
  WCHAR type[16] = {};
  ASSERT_TRUE(GetUserObjectInformationW(desktop, UOI_TYPE, type, sizeof(type), &needed));
  EXPECT_EQ(std::u16string(type), u"Desktop");
  EXPECT_FALSE(GetUserObjectInformationW(desktop, 99, type, sizeof(type), &needed));
  EXPECT_FALSE(GetUserObjectInformationW(nullptr, UOI_NAME, type, sizeof(type), &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace

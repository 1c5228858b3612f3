// Starting programs: how the command line names the program, exit codes and waits.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "emu/clock.h"
#include "emu/kernel.h"
#include "emu/loader.h"
#include "emu/processes.h"
#include "windows.h"

namespace {

constexpr char16_t kSystemTool[] = u"C:\\Windows\\System32\\tool.exe";
constexpr char16_t kOtherTool[] = u"C:\\Apps\\tool.exe";

struct Started {
  BOOL ok = FALSE;
  DWORD error = 0;
  PROCESS_INFORMATION info{};
};

Started Start(std::u16string commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  Started s;
  s.ok = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &s.info);
  s.error = s.ok ? 0 : GetLastError();
  return s;
}

void CloseBoth(const PROCESS_INFORMATION& info) {
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

TEST(CreateProcess, TheFirstTokenNamesTheProgramAndItRunsWithTheWholeCommandLine) {
  std::u16string seen;
  emu::processes::RegisterProgram({kSystemTool, [&](const std::u16string& commandLine) {
                                     seen = commandLine;
                                     return DWORD{7};
                                   }});
  struct Case {
    std::u16string commandLine;
    bool found;
  };
  const Case cases[] = {
      {u"tool.exe /x", true},                              // searched in the system folder
      {u"tool /x", true},                                  // ".exe" added
      {u"C:\\WINDOWS\\system32\\TOOL.EXE /x", true},       // by full path, any case
      {u"\"C:\\Windows\\System32\\tool.exe\" /x", true},  // quoted
      {u"C:\\Apps\\tool.exe /x", false},                   // nothing registered there
      {u"\"C:\\Windows\\System32\\tool.exe /x", false},    // unclosed quote: the whole rest is the name
      {u"", false},
  };
  for (const Case& c : cases) {
    seen.clear();
    const Started s = Start(c.commandLine);
    ASSERT_EQ(s.ok != FALSE, c.found) << ToUtf8(c.commandLine);
    if (!c.found) {
      EXPECT_EQ(s.error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
      continue;
    }
    ASSERT_EQ(WaitForSingleObject(s.info.hProcess, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(s.info.hProcess, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(seen, c.commandLine);
    EXPECT_EQ(WaitForSingleObject(s.info.hThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseBoth(s.info);
  }
  const auto log = emu::processes::LaunchLog();
  ASSERT_EQ(log.size(), std::size(cases));
  EXPECT_EQ(log[0].program, u"C:\\Windows\\System32\\tool.exe");
  EXPECT_EQ(log[4].program, u"");
  EXPECT_EQ(log[4].error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(CreateProcess, TheCurrentFolderIsSearchedBeforeTheSystemFolder) {
  emu::processes::RegisterProgram({kSystemTool, [](const std::u16string&) { return DWORD{1}; }});
  emu::processes::RegisterProgram({kOtherTool, [](const std::u16string&) { return DWORD{2}; }});
  emu::loader::SetApplicationDirectory(u"C:\\Host");
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Apps", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Apps"));
  const Started bare = Start(u"tool.exe");
  ASSERT_TRUE(bare.ok);
  WaitForSingleObject(bare.info.hProcess, 5000);
  DWORD code = 0;
  GetExitCodeProcess(bare.info.hProcess, &code);
  // The current folder comes before the system folder: why callers name system programs by full path.
  EXPECT_EQ(code, 2u);
  CloseBoth(bare.info);
}

TEST(CreateProcess, ARunningProcessIsStillActiveAndABoundedWaitTimesOut) {
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 12, 0, 0, 0});
  ASSERT_TRUE(emu::kernel::CreateEvent(u"Global\\ToolMayEnd", true, false));
  emu::processes::RegisterProgram({kSystemTool, [](const std::u16string&) {
                                     emu::kernel::Hold(u"Global\\ToolMayEnd", INFINITE);
                                     return DWORD{0};
                                   }});
  const Started s = Start(u"tool.exe");
  ASSERT_TRUE(s.ok);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(s.info.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(s.info.hProcess, 10000), static_cast<DWORD>(WAIT_TIMEOUT));
  emu::kernel::Signal(u"Global\\ToolMayEnd");
  EXPECT_EQ(WaitForSingleObject(s.info.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  ASSERT_TRUE(GetExitCodeProcess(s.info.hProcess, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_NE(GetProcessId(s.info.hProcess), 0u);
  CloseBoth(s.info);
}

TEST(CreateProcess, BadArgumentsAndClosedHandlesFail) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeProcess(nullptr, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace

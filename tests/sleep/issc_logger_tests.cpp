// The Smart Connect log: its lines, its size limit, and its mutex shared with
// other processes.
#include <gtest/gtest.h>

#include <string>

#include "emu/clock.h"
#include "emu/files.h"
#include "emu/kernel.h"
#include "emu/shell.h"
#include "rapid_resume_fixture.h"
#include "sleep/CISSCLogger.h"
#include "windows.h"

namespace {

constexpr char16_t kLogFile[] = u"C:\\ProgramData\\Tavrin\\Zolt\\ISSC.log";
constexpr char16_t kMutexName[] = u"034ECFC6-9D1C-43df-A95B-2F78D8DE260A_ISSC";
// 09:00 UTC is 10:00 in the machine's winter time.
constexpr SYSTEMTIME kStart{2026, 12, 4, 31, 9, 0, 0, 0};
const std::string kLine = "2026/12/31 10:00:00: request 7 of 'x'\r\n";

class IsscLoggerTest : public testing::Test {
 protected:
  void SetUp() override {
    emu::clock::UseVirtualTime(kStart);
    // The output folder is made when the process first asks for it; the
    // machine is new for each test.
    ASSERT_TRUE(emu::files::PutBytes(u"C:\\ProgramData\\Tavrin\\Zolt\\other.txt", ""));
  }
  static void Log(CISSCLogger& logger) { logger.Log(u"request %d of '%s'", 7, u"x"); }
  static std::string LogText() { return emu::files::ReadBytes(kLogFile).value_or("<none>"); }
};

TEST_F(IsscLoggerTest, WritesTimeStampedLinesInTextMode) {
  CISSCLogger logger;
  EXPECT_EQ(std::u16string(logger.GetPath()), kLogFile);
  Log(logger);
  Log(logger);
  EXPECT_EQ(LogText(), kLine + kLine);
  // The mutex is created not owned and nothing holds it between lines.
  const auto mutex = emu::kernel::State(kMutexName);
  EXPECT_EQ(mutex.kind, emu::core::ObjectKind::Mutex);
  EXPECT_FALSE(mutex.held);
}

TEST_F(IsscLoggerTest, AFileAboveOneMebibyteIsEmptiedFirst) {
  struct Case {
    size_t size;
    bool emptied;
  };
  for (const Case c : {Case{0x100000, false}, Case{0x100001, true}}) {
    const std::string before(c.size, 'a');
    ASSERT_TRUE(emu::files::PutBytes(kLogFile, before));
    CISSCLogger logger;
    Log(logger);
    const std::string after = LogText();
    EXPECT_EQ(after.size(), (c.emptied ? 0 : c.size) + kLine.size()) << c.size;
    EXPECT_EQ(after.substr(after.size() - kLine.size()), kLine) << c.size;
  }
}

TEST_F(IsscLoggerTest, AnAbandonedMutexIsTakenAndTheLineWritten) {
  ASSERT_TRUE(emu::kernel::CreateMutex(kMutexName));
  ASSERT_EQ(emu::kernel::Hold(kMutexName), static_cast<DWORD>(WAIT_OBJECT_0));
  emu::kernel::EndHolder(kMutexName);
  CISSCLogger logger;
  Log(logger);
  EXPECT_EQ(LogText(), kLine);
  EXPECT_FALSE(emu::kernel::State(kMutexName).held);
}

// Another process that hangs holding the mutex costs the line, after a
// bounded wait in the platform's time.
TEST_F(IsscLoggerTest, AMutexHeldElsewhereDropsTheLineAfterABoundedWait) {
  ASSERT_TRUE(emu::kernel::CreateMutex(kMutexName));
  ASSERT_EQ(emu::kernel::Hold(kMutexName), static_cast<DWORD>(WAIT_OBJECT_0));
  CISSCLogger logger;
  const ULONGLONG before = GetTickCount64();
  Log(logger);
  EXPECT_EQ(GetTickCount64() - before, CISSCLogger::kMutexWaitMs);
  EXPECT_FALSE(emu::files::Exists(kLogFile));

  ASSERT_TRUE(emu::kernel::Release(kMutexName));
  Log(logger);
  EXPECT_EQ(LogText(), "2026/12/31 10:00:05: request 7 of 'x'\r\n");
}

// Without an output folder the path would name the drive's root.
TEST(IsscLoggerFolder, NothingIsLoggedWhenTheOutputFolderIsUnknown) {
  emu::shell::FailFolder(CSIDL_COMMON_APPDATA, E_FAIL);
  rapid_resume_fixture::InFreshProcess([]() -> std::string {
    CISSCLogger logger;
    if (!logger.GetPath().IsEmpty()) return "a path without a folder";
    logger.Log(u"line");
    if (emu::files::Exists(u"C:\\ISSC.log") || emu::files::Exists(u"ISSC.log")) return "a log was written";
    return {};
  });
}

}  // namespace

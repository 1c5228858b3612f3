#include <gtest/gtest.h>

#include <barrier>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "emu/clock.h"
#include "emu/console.h"
#include "rapid_resume_fixture.h"
#include "sleep/CRapidResumeLogger.h"
#include "windows.h"

namespace {

using namespace rapid_resume_fixture;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RapidResumeLog : public testing::Test {
 protected:
  void SetUp() override {
    // 1 July 2026 07:08:09 UTC, 09:08:09 in the machine's summer time.
    emu::clock::UseVirtualTime(SYSTEMTIME{2026, 7, 3, 1, 7, 8, 9, 0});
  }
};

TEST_F(RapidResumeLog, WritesTimedLinesOnAConsoleOfItsOwn) {
  SetDebug(1);
  CRapidResumeLogger logger;
  EXPECT_FALSE(emu::console::HasConsole());
  logger.Write("Rapid Resume on", 42, TRUE);
  logger.Write("negative", -3, TRUE);
  EXPECT_TRUE(emu::console::HasConsole());
  EXPECT_EQ(emu::console::ConsoleText(),
            "07-01-2026  09:08:09   Rapid Resume on  42\n"
            "07-01-2026  09:08:09   negative  -3\n");
  const COORD size = emu::console::ScreenBufferSize();
  EXPECT_EQ(size.X, 150);
  EXPECT_EQ(size.Y, 100);
  EXPECT_EQ(emu::console::AllocConsoleCalls(), 1);
}

TEST_F(RapidResumeLog, LinesWithoutConsoleOutputAreNotWritten) {
  SetDebug(1);
  CRapidResumeLogger logger;
  logger.Write("quiet", 1, FALSE);
  EXPECT_FALSE(emu::console::HasConsole());
  EXPECT_EQ(emu::console::ConsoleText(), "");
}

// Only a debug switch of exactly 1 logs; it is read when the logger is made.
TEST_F(RapidResumeLog, OtherDebugSwitchesNeverOpenAConsole) {
  for (const DWORD debug : {0u, 2u}) {
    SetDebug(debug);
    CRapidResumeLogger logger;
    SetDebug(1);
    logger.Write("hidden", 1, TRUE);
  }
  CRapidResumeLogger unset;
  ASSERT_TRUE(emu::registry::DeleteKeyTree(kUserDebugKey));
  CRapidResumeLogger missing;
  missing.Write("hidden", 1, TRUE);
  EXPECT_EQ(emu::console::AllocConsoleCalls(), 0);
  EXPECT_EQ(emu::console::ConsoleText(), "");
}

TEST_F(RapidResumeLog, TheMachineDebugSwitchCountsWithoutAUserOne) {
  ASSERT_TRUE(
      emu::registry::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\RapidResume\\Debug", u"Debug", 1));
  CRapidResumeLogger logger;
  logger.Write("machine", 0, TRUE);
  EXPECT_EQ(emu::console::ConsoleText(), "07-01-2026  09:08:09   machine  0\n");
}

TEST_F(RapidResumeLog, ALongLineIsCutAndStillEndsItsLine) {
  SetDebug(1);
  CRapidResumeLogger logger;
  logger.Write(std::string(400, 'x').c_str(), 7, TRUE);
  logger.Write("next", 8, TRUE);
  const auto lines = Lines(emu::console::ConsoleText());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 253u);
  EXPECT_EQ(lines[0].substr(0, 23), "07-01-2026  09:08:09   ");
  EXPECT_EQ(lines[1], "07-01-2026  09:08:09   next  8");
}

// One lock for the process: parallel first lines open one console, and no
// line is mixed with another.
TEST_F(RapidResumeLog, ParallelWritersOpenOneConsoleAndKeepLinesWhole) {
  SetDebug(1);
  constexpr int kThreads = 8;
  constexpr int kLinesEach = 50;
  CRapidResumeLogger first;
  CRapidResumeLogger second;
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      CRapidResumeLogger& logger = t % 2 == 0 ? first : second;
      const std::string text = "writer" + std::to_string(t);
      start.arrive_and_wait();
      for (int i = 0; i < kLinesEach; ++i) logger.Write(text.c_str(), i, TRUE);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(emu::console::AllocConsoleCalls(), 1);
  const auto lines = Lines(emu::console::ConsoleText());
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
  std::vector<int> next(kThreads, 0);
  for (const auto& line : lines) {
    ASSERT_EQ(line.substr(0, 29), "07-01-2026  09:08:09   writer") << line;
    const int writer = line[29] - '0';
    ASSERT_TRUE(writer >= 0 && writer < kThreads) << line;
    EXPECT_EQ(line.substr(30), "  " + std::to_string(next[writer]++)) << line;
  }
}

TEST_F(RapidResumeLog, AConsoleFreedInBetweenIsOpenedAgain) {
  SetDebug(1);
  CRapidResumeLogger logger;
  logger.Write("one", 1, TRUE);
  ASSERT_TRUE(FreeConsole());
  logger.Write("two", 2, TRUE);
  EXPECT_TRUE(emu::console::HasConsole());
  EXPECT_EQ(Lines(emu::console::ConsoleText()).size(), 2u);
}

TEST(RapidResumeLogInstance, ReadsTheDebugSwitchOnce) {
  SetDebug(1);
  InFreshProcess([]() -> std::string {
    CRapidResumeLogger& logger = CRapidResumeLogger::Instance();
    SetDebug(0);
    if (&CRapidResumeLogger::Instance() != &logger) return "two instances";
    logger.Write("still on", 1, TRUE);
    if (emu::console::ConsoleText().find("still on  1\n") == std::string::npos) return "nothing logged";
    return {};
  });
}

}  // namespace

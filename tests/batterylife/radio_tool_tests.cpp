/*
 * Tests CLkFnF5, which finds the radio tool through a registry path, runs it with one argument per
 * request and reads its exit code. A status query stores the exit code as the status word, while a
 * switch just checks for 0. The tests compare the launched command lines, the status word and the
 * emulated radios, and cover bad paths, a concurrent reader, a missing tool and one that hangs
 * past the time limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "batterylife/CLkFnF5.h"
#include "emu/clock.h"
#include "emu/processes.h"
#include "emu/registry.h"
#include "notebook/notebook.h"
#include "notebook/profile.h"
#include "notebook/radio_tool.h"
#include "windows.h"

namespace {

constexpr char16_t kFolder[] = u"C:\\Program Files (x86)\\Tavrin\\Linkora";
constexpr char16_t kToolPath[] = u"C:\\Program Files (x86)\\Tavrin\\Linkora\\LkFnF5.exe";
constexpr char16_t kKey32[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\Linkora\\Install";
constexpr char16_t kKey64[] = u"HKLM\\SOFTWARE\\Tavrin\\Linkora\\Install";
// Every radio of the default notebook on.
constexpr DWORD kAllOn = 0x1 | 0x100 | 0x10000 | 0x4000000 | 0x20000000;

// The whole launch log in order, copied afresh on each call, so its size can be compared before
// and after a step.
std::vector<std::u16string> CommandLines() {
  std::vector<std::u16string> lines;
  for (const auto& launch : emu::processes::LaunchLog()) lines.push_back(launch.commandLine);
  return lines;
}

// The path contains spaces, so the tool's command line must carry it in quotation marks.
std::u16string Quoted(const char16_t* argument) { return u"\"" + std::u16string(kToolPath) + u"\" " + argument; }

// A hung tool is let go however the test ends, so that the machine's reset
// (which waits for every process) can go on.
struct HeldTool {
  HeldTool() { notebook::HoldRadioTool(true); }
  // Releasing comes first: waiting on a tool that is still held would never return.
  ~HeldTool() {
    notebook::HoldRadioTool(false);
    emu::processes::WaitForAllEnded();
  }
};

class RadioTool : public testing::Test {
 protected:
  void SetUp() override { notebook::Install(notebook::DefaultProfile()); }
  // A tool that is still held would block here, so tests hold it through a local HeldTool, which
  // is destroyed before TearDown.
  void TearDown() override { emu::processes::WaitForAllEnded(); }

  static void PutPath(const char16_t* key, DWORD type, std::vector<BYTE> data) {
    // The 32-bit key goes first, so a row that writes to the 64-bit key is found there and not
    // under the default installation.
    emu::registry::DeleteKeyTree(kKey32);
    ASSERT_TRUE(emu::registry::SetValue(key, u"Path", type, std::move(data)));
  }
  // Gives the raw UTF-16 bytes of a registry text value. The terminator is two zero bytes, so an
  // empty string with one is 2 bytes long and without one has no data.
  static std::vector<BYTE> Text(std::u16string_view text, bool terminated = true) {
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(text.data()),
                            reinterpret_cast<const BYTE*>(text.data() + text.size()));
    if (terminated) bytes.insert(bytes.end(), {0, 0});
    return bytes;
  }
};

TEST_F(RadioTool, FindsTheToolOnlyByAFullPathInATextValue) {
  EXPECT_EQ(CLkFnF5().GetPath(), kToolPath);

  struct Case {
    const char* what;
    const char16_t* key;
    DWORD type;
    std::vector<BYTE> data;
    std::u16string expected;
  };
  std::vector<BYTE> odd = Text(kFolder);
  // One extra byte after the terminator makes the length odd, which cannot be whole UTF-16 units.
  odd.push_back(0);
  const Case cases[] = {
      {"only in the 64-bit view", kKey64, REG_SZ, Text(kFolder), kToolPath},
      {"unexpanded text", kKey32, REG_EXPAND_SZ, Text(u"%ProgramFiles%"), u""},
      {"expandable full path", kKey32, REG_EXPAND_SZ, Text(kFolder), kToolPath},
      {"a DWORD", kKey32, REG_DWORD, {1, 0, 0, 0}, u""},
      {"odd byte length", kKey32, REG_SZ, odd, u""},
      {"no terminator", kKey32, REG_SZ, Text(kFolder, false), u""},
      {"empty text", kKey32, REG_SZ, {}, u""},
      {"an empty string", kKey32, REG_SZ, Text(u""), u""},
      {"a relative folder", kKey32, REG_SZ, Text(u"Tavrin\\Linkora"), u""},
      {"a rooted folder without a drive", kKey32, REG_SZ, Text(u"\\Linkora"), u""},
      {"a quotation mark", kKey32, REG_SZ, Text(u"C:\\Tools\" \"C:\\Other"), u""},
      {"a network share", kKey32, REG_SZ, Text(u"\\\\server\\tools"), u"\\\\server\\tools\\LkFnF5.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    emu::registry::DeleteKeyTree(kKey64);
    PutPath(c.key, c.type, c.data);
    // A new object for each row, so no path found earlier can answer. An empty result means the
    // value was refused; a share counts as a full path, while a folder without a drive does not.
    EXPECT_EQ(CLkFnF5().GetPath(), c.expected);
  }
}

TEST_F(RadioTool, StatusIsTheExitCodeOfOneQueryUntilTheNext) {
  CLkFnF5 tool;
  EXPECT_EQ(tool.GetAllStatus(), kAllOn);
  EXPECT_TRUE(tool.IsStatusAnswered());
  // The first read ran the query by itself, and asking whether it was answered did not run
  // another.
  ASSERT_EQ(CommandLines(), std::vector<std::u16string>{Quoted(u"/GETALLSTAT")});
  EXPECT_EQ(emu::processes::LaunchLog().front().program, kToolPath);

  // A switch does not touch the status word; only the next query does.
  EXPECT_TRUE(tool.SetWirelessLan(0));
  EXPECT_EQ(tool.GetAllStatus(), kAllOn);
  EXPECT_TRUE(tool.QueryAllStatus());
  EXPECT_EQ(tool.GetAllStatus(), kAllOn & ~0x100u);
  // The first query, the switch and the second query make three launches; the reads in between add
  // none.
  EXPECT_EQ(CommandLines().size(), 3u);
}

TEST_F(RadioTool, AQueryBesideAReaderNeverShowsAClearedWord) {
  CLkFnF5 tool;
  // Fills the word before the thread starts, so a 0 seen later can come only from a query clearing
  // it while it runs.
  ASSERT_EQ(tool.GetAllStatus(), kAllOn);
  std::atomic<bool> done{false};
  std::thread queries([&] {
    // The radios do not change during these queries, so the reader should see the same nonzero
    // word throughout.
    for (int i = 0; i < 50; ++i) tool.QueryAllStatus();
    done = true;
  });
  unsigned cleared = 0;
  while (!done) cleared += tool.GetAllStatus() == 0 ? 1 : 0;
  queries.join();
  EXPECT_EQ(cleared, 0u);
}

TEST_F(RadioTool, AbsentRadiosReadAsUnswitchable) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.radioTool.radios[static_cast<size_t>(notebook::RadioKind::WiMax)].present = false;
  profile.radioTool.radios[static_cast<size_t>(notebook::RadioKind::Bluetooth)].on = false;
  notebook::Install(profile);
  CLkFnF5 tool;
  // The missing WiMAX radio shows 0x40000000 in place of its on bit 0x20000000, while Bluetooth,
  // present but off, shows no bit at all.
  EXPECT_EQ(tool.GetAllStatus(), 0x40000000u | 0x100 | 0x10000 | 0x4000000);
  EXPECT_FALSE(tool.SetWiMax(1));
}

TEST_F(RadioTool, EachSwitchRunsItsArgumentAndSucceedsOnExitCodeZero) {
  struct Case {
    // A member pointer lets one loop drive all the setters.
    BOOL (CLkFnF5::*set)(DWORD);
    // Just the value 1 means on; 2 and 0xFFFFFFFF must run the off argument, as 0 does.
    DWORD on;
    const char16_t* argument;
    notebook::RadioKind kind;
  };
  const Case cases[] = {
      {&CLkFnF5::SetBluetooth, 0, u"/BTOFF", notebook::RadioKind::Bluetooth},
      {&CLkFnF5::SetBluetooth, 1, u"/BTON", notebook::RadioKind::Bluetooth},
      {&CLkFnF5::SetWirelessLan, 2, u"/WLOFF", notebook::RadioKind::WirelessLan},
      {&CLkFnF5::SetWirelessLan, 1, u"/WLON", notebook::RadioKind::WirelessLan},
      {&CLkFnF5::SetWirelessWan, 0, u"/WANOFF", notebook::RadioKind::WirelessWan},
      {&CLkFnF5::SetUWB, 0, u"/UWBOFF", notebook::RadioKind::Uwb},
      {&CLkFnF5::SetWiMax, 0xFFFFFFFF, u"/WIMAXOFF", notebook::RadioKind::WiMax},
      {&CLkFnF5::SetWiMax, 1, u"/WIMAXON", notebook::RadioKind::WiMax},
  };
  CLkFnF5 tool;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.on << " " << testing::PrintToString(std::u16string(c.argument)));
    const size_t before = CommandLines().size();
    EXPECT_TRUE((tool.*c.set)(c.on));
    // Exactly one launch: a switch does not query the status before or after.
    ASSERT_EQ(CommandLines().size(), before + 1);
    EXPECT_EQ(CommandLines().back(), Quoted(c.argument));
    EXPECT_EQ(notebook::RadioOn(c.kind), c.on == 1);
  }
}

TEST_F(RadioTool, WithoutTheToolNothingRunsAndTheStatusStaysZero) {
  // With the key gone there is no path, so each call must fail before anything is launched.
  emu::registry::DeleteKeyTree(kKey32);
  CLkFnF5 tool;
  EXPECT_FALSE(tool.QueryAllStatus());
  EXPECT_EQ(tool.GetAllStatus(), 0u);
  // Tells this 0 apart from the 0 of a machine whose radios are all off.
  EXPECT_FALSE(tool.IsStatusAnswered());
  EXPECT_FALSE(tool.SetBluetooth(0));
  EXPECT_TRUE(CommandLines().empty());
}

TEST_F(RadioTool, WaitsTenSecondsOfVirtualTime) {
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
  CLkFnF5 tool;
  // A tool that answers within the limit counts, however long it took.
  notebook::SetRadioToolRunTime(9999);
  EXPECT_TRUE(tool.QueryAllStatus());
  EXPECT_EQ(tool.GetAllStatus(), kAllOn);
  // The slow run must be over before the next part measures time and holds the tool.
  emu::processes::WaitForAllEnded();

  const ULONGLONG start = GetTickCount64();
  {
    HeldTool hung;
    EXPECT_FALSE(tool.QueryAllStatus());
    // Measured before the switch below, which meets the held tool as well and would add its own
    // wait.
    EXPECT_EQ(GetTickCount64() - start, 10000u);
    // The earlier query had left every radio on in the word; a timed-out one replaces that with 0
    // instead of keeping the old status.
    EXPECT_EQ(tool.GetAllStatus(), 0u);
    EXPECT_FALSE(tool.IsStatusAnswered());
    // FALSE means no answer came in time, not that the radio stayed as it was. The process is left
    // running, and the guard's destructor waits for it before the last check.
    EXPECT_FALSE(tool.SetBluetooth(0));
  }
  // The hung switch still ran once the tool was let go, on its own.
  EXPECT_FALSE(notebook::RadioOn(notebook::RadioKind::Bluetooth));
}

}  // namespace

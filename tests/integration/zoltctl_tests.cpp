// zoltctl end to end, as a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class Zoltctl : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zoltctl_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The arguments go through the shell: quote what holds backslashes.
  Outcome Zolt(const std::string& args, const std::string& input = "") {
    const fs::path in = dir_ / "stdin.txt";
    std::ofstream(in) << input;
    const std::string command = std::string(ZOLTCTL_PATH) + " " + args + " <" + in.string() + " >" +
                                (dir_ / "stdout.txt").string() + " 2>" + (dir_ / "stderr.txt").string();
    const int raw = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(dir_ / "stdout.txt");
    run.err = Slurp(dir_ / "stderr.txt");
    return run;
  }

  // Every file below the folder with its content, to see that nothing changed.
  static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = Slurp(entry.path());
    }
    return files;
  }

  fs::path dir_;
};

TEST_F(Zoltctl, IoctlPrintsOneStableLine) {
  struct Case {
    const char* args;
    const char* line;
  };
  for (const Case c : {Case{"ioctl 0x6000", "hr=0x00000000 bytes=0 out=\n"},
                       Case{"ioctl 0x6014 010000", "hr=0x80070057 bytes=0 out=\n"}}) {
    const Outcome run = Zolt(c.args);
    EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
    EXPECT_EQ(run.out, c.line) << c.args << ": " << run.err;
  }
}

TEST_F(Zoltctl, UsageErrorExitsTwoAndLeavesTheStateUntouched) {
  const fs::path state = dir_ / "state";
  ASSERT_EQ(Zolt("--state " + state.string() + " ioctl 0x6000").status, 0);
  const auto before = Snapshot(state);
  ASSERT_FALSE(before.empty());
  for (const char* args : {"ioctl", "ioctl 6000", "ioctl 0x6000 0", "ioctl 0x6000 --out", "ioctl 0x6000 zz",
                           "frobnicate", "--trace loud ioctl 0x6000", "reg import", "reg import no-such-file.reg"}) {
    const Outcome run = Zolt("--state " + state.string() + " " + args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_FALSE(run.err.empty()) << args;
    EXPECT_TRUE(run.out.empty()) << args;
  }
  EXPECT_EQ(Snapshot(state), before);
}

TEST_F(Zoltctl, RegistryRoundTripThroughTheState) {
  const fs::path state = dir_ / "state";
  const fs::path in = dir_ / "in.reg";
  std::ofstream(in) << "Windows Registry Editor Version 5.00\n\n"
                       "[HKEY_CURRENT_USER\\SOFTWARE\\Tavrin\\ZOLTV\\Data]\n"
                       "\"Marker\"=dword:0000002a\n";
  Outcome run = Zolt("--state " + state.string() + " reg import " + in.string());
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path out = dir_ / "out.reg";
  run = Zolt("--state " + state.string() + " reg export " + out.string() + " 'HKEY_CURRENT_USER\\SOFTWARE\\Tavrin'");
  ASSERT_EQ(run.status, 0) << run.err;
  // The export is UTF-16LE; compare its ASCII content.
  std::string text;
  for (char c : Slurp(out)) {
    if (c != '\0') text += c;
  }
  EXPECT_NE(text.find("\"Marker\"=dword:0000002a"), std::string::npos) << text;

  // A fresh state knows nothing of it.
  run = Zolt("--state " + (dir_ / "other").string() + " reg export " + out.string() +
             " 'HKEY_CURRENT_USER\\SOFTWARE\\Tavrin'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Slurp(out).find("M\0a\0r\0k\0e\0r", 0, 11), std::string::npos);
}

TEST_F(Zoltctl, TraceEchoesTheDriversMessagesToStderr) {
  const fs::path state = dir_ / "state";
  ASSERT_EQ(Zolt("--state " + state.string() + " ioctl 0x6000").status, 0);
  // Without any language library the driver traces an error while it loads.
  for (const auto& entry : fs::recursive_directory_iterator(state)) {
    if (entry.path().filename() == "ZOXRT64V.dll") fs::remove(entry.path());
  }
  Outcome run = Zolt("--state " + state.string() + " ioctl 0x6000");
  EXPECT_EQ(run.err, "");
  run = Zolt("--state " + state.string() + " --trace error ioctl 0x6000");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "hr=0x00000000 bytes=0 out=\n");
  EXPECT_NE(run.err.find("error"), std::string::npos) << run.err;
}

TEST_F(Zoltctl, ShellRunsEveryLineInOneHost) {
  const Outcome run = Zolt("shell", "ioctl 0x6000\n\n# a comment\nbogus\nioctl 0x6014 010000\n");
  EXPECT_EQ(run.out, "hr=0x00000000 bytes=0 out=\nhr=0x80070057 bytes=0 out=\n");
  EXPECT_NE(run.err.find("bogus"), std::string::npos);
  EXPECT_EQ(run.status, 2);
}

TEST_F(Zoltctl, HelpListsTheCommands) {
  const Outcome run = Zolt("help");
  EXPECT_EQ(run.status, 0);
  for (const char* word : {"ioctl", "reg", "shell", "--state", "--trace", "--profile", "default"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
}

TEST_F(Zoltctl, ProfileStartsANewMachineOnly) {
  const std::string state = "--state " + (dir_ / "machine").string();
  ASSERT_EQ(Zolt(state + " --profile default notebook show").status, 0);
  const auto before = Snapshot(dir_ / "machine");
  const Outcome again = Zolt(state + " --profile default notebook show");
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("already holds"), std::string::npos) << again.err;
  const Outcome unknown = Zolt("--state " + (dir_ / "other").string() + " --profile nosuch notebook show");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("nosuch"), std::string::npos) << unknown.err;
  EXPECT_FALSE(fs::exists(dir_ / "other"));
  EXPECT_EQ(Snapshot(dir_ / "machine"), before);
}

}  // namespace

namespace {

TEST_F(Zoltctl, NotebookStateIsShownSetAndKeptInTheState) {
  const std::string state = "--state " + (dir_ / "machine").string();
  const Outcome shown = Zolt(state + " notebook show");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("kernel.c4 = off"), std::string::npos) << shown.out;

  ASSERT_EQ(Zolt(state + " notebook set kernel.c4 on").status, 0);
  EXPECT_NE(Zolt(state + " notebook show").out.find("kernel.c4 = on"), std::string::npos);
}

TEST_F(Zoltctl, RefusedNotebookValueExitsTwoAndChangesNothing) {
  const std::string state = "--state " + (dir_ / "machine").string();
  ASSERT_EQ(Zolt(state + " notebook show").status, 0);
  const auto before = Snapshot(dir_ / "machine");
  const Outcome unknown = Zolt(state + " notebook set no.such.key 1");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("no.such.key"), std::string::npos) << unknown.err;
  EXPECT_EQ(Zolt(state + " notebook set kernel.c4 sideways").status, 2);
  EXPECT_EQ(Snapshot(dir_ / "machine"), before);
}

}  // namespace

namespace {

TEST_F(Zoltctl, SchemesAreListedShownAndChangedInTheState) {
  const std::string state = "--state " + (dir_ / "machine").string();
  const Outcome listed = Zolt(state + " scheme list");
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("{381B4222-F694-41F0-9685-FF5BB260DF2E}  Balanced  (active)"), std::string::npos)
      << listed.out;

  // The hard disk's time-out of the balanced scheme, on battery.
  const std::string disk = "6738E2C4-E8A5-4A42-B16A-E040E769756E";
  ASSERT_EQ(Zolt(state + " scheme set active " + disk + " dc 300").status, 0);
  const Outcome shown = Zolt(state + " scheme show 381b4222-f694-41f0-9685-ff5bb260df2e");
  ASSERT_EQ(shown.status, 0) << shown.err;
  const auto setting = shown.out.find("{" + disk + "}");
  ASSERT_NE(setting, std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("DC: 300 Seconds", setting), std::string::npos) << shown.out;
}

TEST_F(Zoltctl, RefusedSchemeArgumentsExitTwo) {
  for (const char* args : {"scheme", "scheme show nonsense", "scheme set active 1234 ac 1",
                           "scheme set active 6738E2C4-E8A5-4A42-B16A-E040E769756E up 1",
                           "scheme set active 6738E2C4-E8A5-4A42-B16A-E040E769756E ac -1"}) {
    EXPECT_EQ(Zolt(args).status, 2) << args;
  }
}

}  // namespace

namespace {

TEST_F(Zoltctl, BatteryStatusThroughTheDriverAndTimePassingInTheState) {
  const Outcome raw = Zolt("ioctl 0x6024 00000000 --out 309");
  ASSERT_EQ(raw.status, 0) << raw.err;
  EXPECT_EQ(raw.out.rfind("hr=0x00000000 bytes=309 out=3501000000000000010000", 0), 0u) << raw.out;

  const std::string state = "--state " + (dir_ / "machine").string();
  const Outcome charging = Zolt(state + " battery");
  ASSERT_EQ(charging.status, 0) << charging.err;
  EXPECT_NE(charging.out.find("state:          charging\n"), std::string::npos) << charging.out;
  EXPECT_NE(charging.out.find("charge:         80 %\n"), std::string::npos) << charging.out;

  ASSERT_EQ(Zolt(state + " notebook set battery.ac 0").status, 0);
  ASSERT_EQ(Zolt(state + " notebook advance 3600").status, 0);
  const Outcome later = Zolt(state + " battery 1");
  EXPECT_NE(later.out.find("state:          discharging (powers the notebook)\n"), std::string::npos) << later.out;
  EXPECT_NE(later.out.find("remaining:      24800 mWh\n"), std::string::npos) << later.out;

  const Outcome flags = Zolt(state + " battery flags 1");
  EXPECT_NE(flags.out.find("built in (non-replaceable): yes"), std::string::npos) << flags.out;
  EXPECT_EQ(Zolt(state + " battery 3").status, 2);
}

}  // namespace

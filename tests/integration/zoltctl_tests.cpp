// zoltctl end to end, as a script would run it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run left behind. A status of -1 means that no exit code was obtained, and no test
// expects that value.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test a folder of its own and runs the real program through the shell. Zolt keeps the
// input and both output streams as files in that folder, and Snapshot lets a test prove that a run
// changed nothing.
class Zoltctl : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart, and the test name separates
    // the tests within one program. A folder left under the same name by an earlier, broken-off
    // run is removed before use.
    dir_ = fs::temp_directory_path() / ("zoltctl_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Reads in binary, since some of the files are UTF-16 and hold zero bytes. A file that cannot be
  // opened gives the same empty string as an empty one, so tests that care check for existence
  // separately.
  static std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The arguments go through the shell: quote what holds backslashes. The
  // shell runs setup first (limits, traps) when it is given.
  Outcome Zolt(const std::string& args, const std::string& input = "", const std::string& setup = "") {
    const fs::path in = dir_ / "stdin.txt";
    // The temporary stream is closed at the end of this statement, so the input is complete on
    // disk before the shell opens it.
    std::ofstream(in) << input;
    // Setup runs in the same shell, so limits and ignored signals set there are inherited by
    // zoltctl. The redirections truncate the files, so the output of an earlier run does not mix
    // with this one.
    const std::string command = setup + std::string(ZOLTCTL_PATH) + " " + args + " <" + in.string() + " >" +
                                (dir_ / "stdout.txt").string() + " 2>" + (dir_ / "stderr.txt").string();
    const int raw = std::system(command.c_str());
    Outcome run;
    // std::system returns a wait status, not an exit code, so an exit with 2 has to be unpacked
    // with WEXITSTATUS. If the shell could not be started or was killed by a signal, the result is
    // -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(dir_ / "stdout.txt");
    run.err = Slurp(dir_ / "stderr.txt");
    return run;
  }

  // Every entry below the folder: a file with its content, a folder, a link
  // with its target, to see that nothing changed, nothing was added or removed.
  static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder, and the map sorts them, so the order in which the
    // directory is read does not matter. Times and permissions are not recorded.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const std::string name = fs::relative(entry.path(), folder).string();
      // Links must be tested first: is_directory follows a link, so a link to a folder would
      // otherwise be recorded as a folder, and a link to a file as the content of its target.
      if (entry.is_symlink())
        files[name] = "link to " + fs::read_symlink(entry.path()).string();
      else if (entry.is_directory())
        files[name] = "folder";
      else
        files[name] = Slurp(entry.path());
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
  // The second call passes three bytes, 01 00 00; the same code with four bytes succeeds in the
  // airplane test below.
  for (const Case c : {Case{"ioctl 0x6000", "hr=0x00000000 bytes=0 out=\n"},
                       Case{"ioctl 0x6014 010000", "hr=0x80070057 bytes=0 out=\n"}}) {
    const Outcome run = Zolt(c.args);
    // A failing hr is a result to print, not a failure of the command, so both calls exit with 0
    // and a script has to read hr from the line.
    EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
    EXPECT_EQ(run.out, c.line) << c.args << ": " << run.err;
  }
}

TEST_F(Zoltctl, UsageErrorExitsTwoAndLeavesTheStateUntouched) {
  const fs::path state = dir_ / "state";
  // A good run first creates the state, so that there is something a refused command could have
  // changed.
  ASSERT_EQ(Zolt("--state " + state.string() + " ioctl 0x6000").status, 0);
  const auto before = Snapshot(state);
  ASSERT_FALSE(before.empty());
  // Among these, "6000" lacks the 0x, "0" is half a byte of input, and --out has no count. A
  // registry file that does not exist counts as a bad argument (2), whereas one that exists but
  // has a bad line is a failed command (1).
  for (const char* args : {"ioctl", "ioctl 6000", "ioctl 0x6000 0", "ioctl 0x6000 --out", "ioctl 0x6000 zz",
                           "frobnicate", "--trace loud ioctl 0x6000", "reg import", "reg import no-such-file.reg"}) {
    const Outcome run = Zolt("--state " + state.string() + " " + args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_FALSE(run.err.empty()) << args;
    // Nothing may reach stdout, so a script that captures it does not take an error text for a
    // result.
    EXPECT_TRUE(run.out.empty()) << args;
  }
  EXPECT_EQ(Snapshot(state), before);
}

// Import and export are separate processes, so the value can only travel through the saved state.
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
  // Dropping the zero bytes turns UTF-16LE text such as "M\0a\0" into "Ma". The byte order mark
  // stays at the front, which does no harm to a substring search.
  for (char c : Slurp(out)) {
    if (c != '\0') text += c;
  }
  EXPECT_NE(text.find("\"Marker\"=dword:0000002a"), std::string::npos) << text;

  // A fresh state knows nothing of it.
  run = Zolt("--state " + (dir_ / "other").string() + " reg export " + out.string() +
             " 'HKEY_CURRENT_USER\\SOFTWARE\\Tavrin'");
  // Exporting a key that is not there still succeeds, so the exit status proves nothing here and
  // the content of the file has to be searched.
  ASSERT_EQ(run.status, 0) << run.err;
  // The length must be given because the literal holds zero bytes: six letters and five zeros make
  // 11. Without it the search would stop at the first zero and look for "M" alone.
  EXPECT_EQ(Slurp(out).find("M\0a\0r\0k\0e\0r", 0, 11), std::string::npos);
}

TEST_F(Zoltctl, TraceEchoesTheDriversMessagesToStderr) {
  const fs::path state = dir_ / "state";
  // This run builds the state folder, so that the language library can then be taken out of it.
  ASSERT_EQ(Zolt("--state " + state.string() + " ioctl 0x6000").status, 0);
  // Without any language library the driver traces an error while it loads.
  for (const auto& entry : fs::recursive_directory_iterator(state)) {
    if (entry.path().filename() == "ZOXRT64V.dll") fs::remove(entry.path());
  }
  Outcome run = Zolt("--state " + state.string() + " ioctl 0x6000");
  // The library is already gone in this run, yet stderr stays empty: without --trace the driver's
  // messages are not shown. The next run differs only in that option.
  EXPECT_EQ(run.err, "");
  run = Zolt("--state " + state.string() + " --trace error ioctl 0x6000");
  EXPECT_EQ(run.status, 0);
  // Tracing must not disturb stdout, so the result line is the same as without it.
  EXPECT_EQ(run.out, "hr=0x00000000 bytes=0 out=\n");
  EXPECT_NE(run.err.find("error"), std::string::npos) << run.err;
}

TEST_F(Zoltctl, ShellRunsEveryLineInOneHost) {
  // The empty line and the comment are passed over without output. "bogus" is reported on stderr,
  // and the shell goes on to the line after it.
  const Outcome run = Zolt("shell", "ioctl 0x6000\n\n# a comment\nbogus\nioctl 0x6014 010000\n");
  EXPECT_EQ(run.out, "hr=0x00000000 bytes=0 out=\nhr=0x80070057 bytes=0 out=\n");
  EXPECT_NE(run.err.find("bogus"), std::string::npos);
  // The bad line decides the exit status although the last line ran: a later good line does not
  // reset it to 0.
  EXPECT_EQ(run.status, 2);
}

TEST_F(Zoltctl, HelpListsTheCommands) {
  const Outcome run = Zolt("help");
  EXPECT_EQ(run.status, 0);
  // These are substring searches, so the help text may be reworded around them, but the exit
  // status lines must keep their two spaces between number and text.
  for (const char* word : {"ioctl", "reg", "shell", "--state", "--trace", "--profile", "default", "exit status",
                           "1  the command failed", "2  bad arguments", "lock"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
}

// A profile can only be named for a state that does not exist yet. Naming it again is refused even
// when it is the same one, because the folder already holds a machine.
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
  // The unknown profile must be refused before the folder is made, or the mistyped run would leave
  // a machine behind.
  EXPECT_FALSE(fs::exists(dir_ / "other"));
  EXPECT_EQ(Snapshot(dir_ / "machine"), before);
}

}  // namespace

namespace {

TEST_F(Zoltctl, NotebookStateIsShownSetAndKeptInTheState) {
  const std::string state = "--state " + (dir_ / "machine").string();
  const Outcome shown = Zolt(state + " notebook show");
  ASSERT_EQ(shown.status, 0) << shown.err;
  // A new machine starts with this value off, so the "on" read further down can only come from the
  // set command.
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
  // A sign is refused where a value is unsigned, never wrapped round.
  for (const char* value : {"sideways", "-1", "-18446744073709551615", "+1", "4294967296"}) {
    // "sideways" is tried on an on/off key and the numbers on an unsigned one, so each value is
    // refused for its own reason.
    const std::string key = std::string(value) == "sideways" ? "kernel.c4" : "sensor.status";
    const Outcome refused = Zolt(state + " notebook set " + key + " " + value);
    EXPECT_EQ(refused.status, 2) << key << " " << value;
    EXPECT_NE(refused.err.find(value), std::string::npos) << refused.err;
  }
  EXPECT_EQ(Snapshot(dir_ / "machine"), before);
}

}  // namespace

namespace {

// Covers both ways of naming a scheme: "active" for the set command and a GUID for the show
// command. The list confirms first that they are the same scheme.
TEST_F(Zoltctl, SchemesAreListedShownAndChangedInTheState) {
  const std::string state = "--state " + (dir_ / "machine").string();
  const Outcome listed = Zolt(state + " scheme list");
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("{381B4222-F694-41F0-9685-FF5BB260DF2E}  Balanced  (active)"), std::string::npos)
      << listed.out;

  // The hard disk's time-out of the balanced scheme, on battery.
  const std::string disk = "6738E2C4-E8A5-4A42-B16A-E040E769756E";
  ASSERT_EQ(Zolt(state + " scheme set active " + disk + " dc 300").status, 0);
  // The list prints GUIDs in capitals and braces, but the command also takes them in small letters
  // without braces.
  const Outcome shown = Zolt(state + " scheme show 381b4222-f694-41f0-9685-ff5bb260df2e");
  ASSERT_EQ(shown.status, 0) << shown.err;
  // The position of the setting is kept so that the DC value is searched from there on. The same
  // text under an earlier setting would not count.
  const auto setting = shown.out.find("{" + disk + "}");
  ASSERT_NE(setting, std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("DC: 300 Seconds", setting), std::string::npos) << shown.out;
}

TEST_F(Zoltctl, RefusedSchemeArgumentsExitTwo) {
  // In order: no subcommand, a word that is no GUID, a GUID cut short, a power source other than
  // ac or dc, and a negative value.
  for (const char* args : {"scheme", "scheme show nonsense", "scheme set active 1234 ac 1",
                           "scheme set active 6738E2C4-E8A5-4A42-B16A-E040E769756E up 1",
                           "scheme set active 6738E2C4-E8A5-4A42-B16A-E040E769756E ac -1"}) {
    EXPECT_EQ(Zolt(args).status, 2) << args;
  }
}

TEST_F(Zoltctl, BatteryStatusThroughTheDriverAndTimePassingInTheState) {
  const Outcome raw = Zolt("ioctl 0x6024 00000000 --out 309");
  ASSERT_EQ(raw.status, 0) << raw.err;
  // The first four bytes, 35 01 00 00, are little-endian for 0x135, which is 309, the count asked
  // for and returned. rfind from position 0 compared with 0 tests for a prefix, so the rest of the
  // reply is left open.
  EXPECT_EQ(raw.out.rfind("hr=0x00000000 bytes=309 out=3501000000000000010000", 0), 0u) << raw.out;

  const std::string state = "--state " + (dir_ / "machine").string();
  const Outcome charging = Zolt(state + " battery");
  ASSERT_EQ(charging.status, 0) << charging.err;
  EXPECT_NE(charging.out.find("state:          charging\n"), std::string::npos) << charging.out;
  EXPECT_NE(charging.out.find("charge:         80 %\n"), std::string::npos) << charging.out;

  // The mains supply is taken away before time moves on, because the battery was charging until
  // then. Both steps are runs of their own, so the later reading depends on what they saved.
  ASSERT_EQ(Zolt(state + " notebook set battery.ac 0").status, 0);
  ASSERT_EQ(Zolt(state + " notebook advance 3600").status, 0);
  const Outcome later = Zolt(state + " battery 1");
  EXPECT_NE(later.out.find("state:          discharging (powers the notebook)\n"), std::string::npos) << later.out;
  // An exact charge can be expected because the time passes through the advance command, not
  // through waiting.
  EXPECT_NE(later.out.find("remaining:      24800 mWh\n"), std::string::npos) << later.out;

  const Outcome flags = Zolt(state + " battery flags 1");
  EXPECT_NE(flags.out.find("built in (non-replaceable): yes"), std::string::npos) << flags.out;
  // A battery number that is not accepted is a bad argument, not an empty answer.
  EXPECT_EQ(Zolt(state + " battery 3").status, 2);
}

// Reads one setting in three ways, through the raw ioctl, the airplane command and the notebook
// listing, and expects them to agree from run to run.
TEST_F(Zoltctl, AirplaneModeSetInOneRunIsReadInTheNext) {
  const std::string state = "--state " + (dir_ / "machine").string() + " ";
  Outcome run = Zolt(state + "ioctl 0x6014 01000000 --out 4");
  // The output bytes are little-endian: 01000000 is the word 1, can be switched but off. After
  // "airplane on" the same call gives 03000000, which is 3, the word that the command itself
  // printed.
  EXPECT_EQ(run.out, "hr=0x00000000 bytes=4 out=01000000\n");
  run = Zolt(state + "airplane on");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "airplane: can be switched, on (word 0x00000003)\n");
  run = Zolt(state + "notebook show");
  EXPECT_NE(run.out.find("firmware.airplane = 1"), std::string::npos) << run.out;
  run = Zolt(state + "ioctl 0x6014 01000000 --out 4");
  EXPECT_EQ(run.out, "hr=0x00000000 bytes=4 out=03000000\n");
  run = Zolt(state + "switches set on on");
  // 0x303 is 0x203 with 0x100 added, so the first switch now reads as on too.
  EXPECT_EQ(run.out, "switches: present, first on, second on (word 0x00000303)\n");
  run = Zolt(state + "switches");
  EXPECT_EQ(run.out, "switches: present, first on, second on (word 0x00000303)\n");
}

TEST_F(Zoltctl, APeerInTheShellIsPolledTwiceAfterOneSignal) {
  // The lines share one host, so what "create" makes is still there for the polls that follow. One
  // signal is seen by one poll: the first reads 3 and resets it, the second reads 1.
  const Outcome run = Zolt("shell", "poll\npeer notify create\npeer notify signal\npoll\npoll\npeer notify close\n"
                                    "peer notify signal\n");
  // The last signal comes after the close and fails, which gives status 1 rather than the 2 of a
  // badly written line. Its message is expected on stdout with the other replies.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "poll: the peer's notification objects do not exist (0 bytes)\n"
            "peer notify: created\n"
            "peer notify: created, signalled\n"
            "poll: the peer's notification objects exist, notification signalled (this poll reset it) (word "
            "0x00000003)\n"
            "poll: the peer's notification objects exist, no notification (word 0x00000001)\n"
            "peer notify: absent\n"
            "peer notify signal: the peer's notification objects do not exist (run: peer notify create)\n");
}

TEST_F(Zoltctl, ANotebookWithoutSwitchesReportsNone) {
  const Outcome run = Zolt("--profile no_switches shell", "switches set on on\nairplane on\n");
  // The set commands print the word that the machine answers with, not the values asked for, so
  // "on" still reads as absent here.
  EXPECT_EQ(run.out, "switches: not present (word 0x00000000)\nairplane: cannot be switched (word 0x00000000)\n");
}

TEST_F(Zoltctl, ControllerShowNamesTheItemOfEachPlace) {
  const Outcome run = Zolt("controller show");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("airplane-mode capable = 0x1\n"), std::string::npos) << run.out;
  // The item's place, its name and its support word are matched as one string, so an item that
  // moved to another place fails the test even if its name is still listed.
  EXPECT_NE(run.out.find("item 0 = CZoltPseLCDBrightOS, support 0x7\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("item 11 = CZoltPseCpuTurbo, support 0x1\n"), std::string::npos) << run.out;
}

}  // namespace

namespace {

// The saved machine is the user's data: these runs either succeed and save
// whole, or change nothing of the folder.
class SavedMachine : public Zoltctl {
 protected:
  // The base must run first, because the paths are built from its folder. The machine folder is
  // only named, not created: several tests depend on zoltctl making it or leaving it absent.
  void SetUp() override {
    Zoltctl::SetUp();
    machine_ = dir_ / "machine";
    // The trailing space lets tests append the command directly.
    state_ = "--state " + machine_.string() + " ";
  }

  // A good saved machine, made once a test, that cases copy and damage.
  const fs::path& Good() {
    // googletest builds a new fixture object for each test, so the path starts out empty and the
    // first call makes the machine. Its kernel.c4 is set to on because the damage cases look for
    // that text.
    if (good_.empty()) {
      good_ = dir_ / "good";
      const Outcome made = Zolt("--state " + good_.string() + " notebook set kernel.c4 on");
      // An ASSERT cannot be used here, as it returns without a value and this function has to
      // return the path.
      EXPECT_EQ(made.status, 0) << made.err;
    }
    return good_;
  }

  // Changes the first match only. The function is static so that the lambdas of the damage table
  // can call it through a SavedMachine reference although it is protected.
  static void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = Slurp(file);
    const auto at = text.find(from);
    // If the text is not found, the file would stay good and a damage case would test nothing. The
    // assertion leaves this function only; the caller goes on with the failure recorded.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The whole file was read before this point, because opening it with trunc empties it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  std::string LockMessage() const { return "another zoltctl run is using this state folder"; }

  fs::path machine_;
  std::string state_;
  fs::path good_;
};

TEST_F(SavedMachine, ACommandThatDoesNotSucceedCreatesNothing) {
  const fs::path bad = dir_ / "bad.reg";
  std::ofstream(bad) << "Windows Registry Editor Version 5.00\n\nnot a key\n";
  struct Case {
    std::string args;
    int status;
  };
  // A refused argument gives 2. The import gives 1, since its file can be opened and the fault
  // lies in a line of it.
  for (const Case& c : {Case{"notebook set kernel.c4 sideways", 2}, Case{"notebook set no.such.key 1", 2},
                        Case{"notebook set sensor.status -18446744073709551615", 2},
                        Case{"reg import " + bad.string(), 1}}) {
    const Outcome run = Zolt(state_ + c.args);
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
    EXPECT_FALSE(fs::exists(machine_)) << c.args;
    // The working folder for a save stands beside the machine and carries its name, here between
    // ".' and the suffix. It must be gone as well, or a failed first run would still leave traces.
    EXPECT_FALSE(fs::exists(dir_ / ".machine.zoltctl-saving")) << c.args;
  }
  // An empty folder stays empty.
  fs::create_directory(machine_);
  // The folder already exists this time, so its presence proves nothing. What counts is that
  // nothing was put into it.
  EXPECT_EQ(Zolt(state_ + "notebook set kernel.c4 sideways").status, 2);
  EXPECT_TRUE(fs::is_empty(machine_));
}

TEST_F(SavedMachine, AShellKeepsWhatItsGoodLinesDid) {
  const Outcome run = Zolt(state_ + "shell", "notebook set kernel.c4 on\nnotebook set kernel.c4 sideways\n");
  // The status reports the bad second line, yet the first line's change is saved. A shell is not
  // undone as a whole, unlike a single failed import.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(Zolt(state_ + "notebook show").out.find("kernel.c4 = on"), std::string::npos);
}

TEST_F(SavedMachine, AFailedCommandLeavesTheSavedMachineAsItWas) {
  ASSERT_EQ(Zolt(state_ + "notebook set kernel.c4 on").status, 0);
  // Taken after a successful save, so a save with half of the import in it, or none of it but a
  // rewritten file, would show as a difference.
  const auto before = Snapshot(machine_);
  const fs::path bad = dir_ / "bad.reg";
  // The first key is good: a failed import must not keep half of a file.
  std::ofstream(bad) << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Half]\n\"A\"=dword:1\nbroken\n";
  const Outcome run = Zolt(state_ + "reg import " + bad.string());
  EXPECT_EQ(run.status, 1);
  // The message counts lines from 1: header, empty line, key, value, and then "broken" as the
  // fifth.
  EXPECT_NE(run.err.find("bad.reg:5"), std::string::npos) << run.err;
  EXPECT_EQ(Snapshot(machine_), before);
}

TEST_F(SavedMachine, ADamagedOrForeignFolderIsNeitherLoadedNorTouched) {
  struct Case {
    const char* name;
    // Gets the fixture as well as the copied folder, because some cases use Replace.
    std::function<void(SavedMachine&, const fs::path&)> damage;
    std::string said;  // what the message names besides the folder
  };
  // Each case does one kind of damage to a copy of a good machine: entries added or missing, files
  // cut short, and lines that cannot be accepted. The last field ties the refusal to that damage,
  // so a refusal for some other reason does not pass.
  const Case cases[] = {
      {"a stray file", [](SavedMachine&, const fs::path& m) { std::ofstream(m / "notes.txt") << "mine"; },
       "notes.txt"},
      {"a stray folder", [](SavedMachine&, const fs::path& m) { fs::create_directory(m / "drive"); }, "drive"},
      {"no registry", [](SavedMachine&, const fs::path& m) { fs::remove(m / "registry.reg"); },
       "registry.reg is missing"},
      {"no notebook", [](SavedMachine&, const fs::path& m) { fs::remove(m / "notebook.txt"); },
       "notebook.txt is missing"},
      {"no files", [](SavedMachine&, const fs::path& m) { fs::remove_all(m / "files"); }, "files is missing"},
      {"an empty registry", [](SavedMachine&, const fs::path& m) { std::ofstream(m / "registry.reg"); },
       "registry.reg line 1"},
      {"a registry cut inside a value",
       [](SavedMachine&, const fs::path& m) {
         const std::string text = Slurp(m / "registry.reg");
         // The file is UTF-16, so the seven characters of "=dword:" take 14 bytes, and the
         // explicit length keeps the zeros in the search text.
         const auto at = text.find(std::string("=\0d\0w\0o\0r\0d\0:\0", 14));
         ASSERT_NE(at, std::string::npos);
         // 20 bytes from the match keep the 14 of "=dword:" and 6 more, which are three of the
         // value's eight digits. The cut falls between characters, so it is the value that is
         // incomplete, not a character.
         std::ofstream(m / "registry.reg", std::ios::binary | std::ios::trunc) << text.substr(0, at + 20);
       },
       "cut short"},
      {"a registry with a bad line",
       [](SavedMachine&, const fs::path& m) {
         std::ofstream(m / "registry.reg", std::ios::binary | std::ios::trunc)
             << "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\X]\r\nbad line\r\n";
       },
       "registry.reg line 4"},
      {"a notebook without its state",
       [](SavedMachine&, const fs::path& m) {
         const std::string text = Slurp(m / "notebook.txt");
         // Keeps what stands before the section, so the file still begins as a proper one and the
         // missing section has to be noticed.
         std::ofstream(m / "notebook.txt", std::ios::trunc) << text.substr(0, text.find("[state]"));
       },
       "no [state] section"},
      {"a notebook cut inside a value",
       [](SavedMachine&, const fs::path& m) {
         const std::string text = Slurp(m / "notebook.txt");
         // "kernel.c4 = on" has 14 characters; keeping 13 leaves "kernel.c4 = o" as the end of the
         // file, without a line end.
         std::ofstream(m / "notebook.txt", std::ios::trunc) << text.substr(0, text.find("kernel.c4 = on") + 13);
       },
       "cut short"},
      {"a notebook missing a key",
       [](SavedMachine& t, const fs::path& m) { t.Replace(m / "notebook.txt", "sensor.status = 0\n", ""); },
       "no line for key 'sensor.status'"},
      {"a notebook with a key twice",
       [](SavedMachine& t, const fs::path& m) {
         // The two lines disagree on purpose. The file must be refused, rather than the first or
         // the last value winning quietly.
         t.Replace(m / "notebook.txt", "kernel.c4 = on\n", "kernel.c4 = on\nkernel.c4 = off\n");
       },
       "given twice"},
      {"a notebook with an unknown key",
       [](SavedMachine&, const fs::path& m) { std::ofstream(m / "notebook.txt", std::ios::app) << "colour = red\n"; },
       "colour"},
      {"a notebook with a refused value",
       [](SavedMachine& t, const fs::path& m) {
         t.Replace(m / "notebook.txt", "kernel.c4 = on", "kernel.c4 = sideways");
       },
       "sideways"},
      {"a notebook with a negative number",
       [](SavedMachine& t, const fs::path& m) {
         // The same number that wraps to 1 in a 64-bit conversion: a saved file is held to the
         // same rule as the command line.
         t.Replace(m / "notebook.txt", "sensor.status = 0", "sensor.status = -18446744073709551615");
       },
       "-18446744073709551615"},
      {"a notebook with a bad profile line",
       [](SavedMachine& t, const fs::path& m) { t.Replace(m / "notebook.txt", "native_x64 = yes", "native_x64 = 2"); },
       "notebook.txt line 4"},
      {"bad file attributes",
       [](SavedMachine&, const fs::path& m) { std::ofstream(m / "files" / "attributes.txt", std::ios::app) << "x\n"; },
       "attributes.txt line"},
      {"bad file security",
       [](SavedMachine&, const fs::path& m) {
         std::ofstream(m / "file_security.txt", std::ios::trunc) << "0102\tC:\\x\n";
       },
       "file_security.txt line 1"},
      {"a link in the saved drive",
       [](SavedMachine&, const fs::path& m) { fs::create_symlink("/etc/hostname", m / "files" / "drive" / "x"); },
       "not a plain file"},
  };
  for (const Case& c : cases) {
    const fs::path machine = dir_ / "damaged";
    // The folder is used again for each case, so the previous damage is removed before the good
    // machine is copied in.
    fs::remove_all(machine);
    fs::copy(Good(), machine, fs::copy_options::recursive);
    c.damage(*this, machine);
    // Taken after the damage and before the run: the comparison at the end then proves that
    // zoltctl neither repaired nor cleaned up anything.
    const auto before = Snapshot(machine);
    // A command that would save is used on purpose. If the damaged state were loaded, the save
    // would rewrite it and the snapshots would differ.
    const Outcome run = Zolt("--state " + machine.string() + " notebook set kernel.c4 off");
    EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.name;
    EXPECT_NE(run.err.find(machine.string()), std::string::npos) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(Snapshot(machine), before) << c.name;
  }
  // A folder holding only someone's notes is no machine either.
  fs::create_directory(machine_);
  std::ofstream(machine_ / "notes.txt") << "mine";
  const Outcome notes = Zolt(state_ + "notebook show");
  EXPECT_EQ(notes.status, 1);
  EXPECT_NE(notes.err.find("not a saved machine"), std::string::npos) << notes.err;
  // The extra parentheses are needed: the macro would otherwise split its arguments at the comma
  // between the template parameters.
  EXPECT_EQ(Snapshot(machine_), (std::map<std::string, std::string>{{"notes.txt", "mine"}}));
}

TEST_F(SavedMachine, AStateThatIsNoFolderIsABadArgument) {
  std::ofstream(machine_) << "a file";
  const Outcome file = Zolt(state_ + "notebook show");
  // A path that cannot be a state folder is a bad argument (2), while a folder with the wrong
  // content is a failure (1).
  EXPECT_EQ(file.status, 2);
  EXPECT_NE(file.err.find(machine_.string()), std::string::npos) << file.err;
  EXPECT_EQ(Slurp(machine_), "a file");
  const Outcome nowhere = Zolt("--state " + (dir_ / "no" / "such" / "m").string() + " notebook show");
  EXPECT_EQ(nowhere.status, 2);
  // Looks at the topmost missing folder: a run may create the state folder itself, but not the
  // folders that lead to it.
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

TEST_F(SavedMachine, TheFoldersPermissionsAreKeptAndHeeded) {
  ASSERT_EQ(Zolt(state_ + "notebook set kernel.c4 on").status, 0);
  // Narrows the mode to the owner and then saves again. A save exchanges the folder for a newly
  // written one, so the mode has to be carried over, or the user's choice would be lost.
  fs::permissions(machine_, fs::perms::owner_all);
  ASSERT_EQ(Zolt(state_ + "notebook set kernel.c4 off").status, 0);
  EXPECT_EQ(fs::status(machine_).permissions(), fs::perms::owner_all);

  // The superuser is not bound by the permission bits, so the refusal below could not happen. The
  // first half of the test has been checked by then.
  if (::geteuid() == 0) GTEST_SKIP() << "an administrator may write any folder";
  // Read and execute still allow the folder to be listed and its files to be read, so Snapshot
  // works while new entries cannot be made.
  fs::permissions(machine_, fs::perms::owner_read | fs::perms::owner_exec);
  const auto before = Snapshot(machine_);
  const Outcome run = Zolt(state_ + "notebook set kernel.c4 on");
  // Write permission is given back before the checks, since TearDown has to delete the folder's
  // entries.
  fs::permissions(machine_, fs::perms::owner_all);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(machine_.string() + " cannot be read and written"), std::string::npos) << run.err;
  EXPECT_EQ(Snapshot(machine_), before);
}

TEST_F(SavedMachine, ASaveThatCannotBeWrittenFailsAndKeepsTheOldState) {
  ASSERT_EQ(Zolt(state_ + "notebook set kernel.c4 on").status, 0);
  const auto before = Snapshot(machine_);
  // Files past 2 KB cannot be written, and the registry file is larger.
  const std::string limited = "trap '' XFSZ; ulimit -f 4; ";
  const Outcome run = Zolt(state_ + "notebook set kernel.c4 off", "", limited);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot save the machine in " + machine_.string()), std::string::npos) << run.err;
  EXPECT_EQ(Snapshot(machine_), before);
  // The half-written copy has to be cleared by the failing run itself, not left for the next one.
  EXPECT_FALSE(fs::exists(dir_ / ".machine.zoltctl-saving"));

  // A new machine that cannot be saved is not made at all.
  const Outcome fresh = Zolt("--state " + (dir_ / "fresh").string() + " notebook show", "", limited);
  EXPECT_EQ(fresh.status, 1);
  EXPECT_FALSE(fs::exists(dir_ / "fresh"));
  EXPECT_FALSE(fs::exists(dir_ / ".fresh.zoltctl-saving"));
}

TEST_F(SavedMachine, WhatAKilledSaveLeftBesideIsClearedNeverLoaded) {
  ASSERT_EQ(Zolt(state_ + "notebook set kernel.c4 on").status, 0);
  // Killed after the exchange, the old state lies beside; killed before, a
  // part of the new one: either way not the machine.
  const fs::path left = dir_ / ".machine.zoltctl-saving";
  fs::copy(machine_, left, fs::copy_options::recursive);
  // The leftover is made to differ from the machine, so the listing shows which of the two was
  // loaded.
  Replace(left / "notebook.txt", "kernel.c4 = on", "kernel.c4 = off");
  std::ofstream(left / "partial") << "x";
  Outcome run = Zolt(state_ + "notebook show");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("kernel.c4 = on"), std::string::npos);
  EXPECT_FALSE(fs::exists(left));

  // Beside a folder that is gone, it is no machine either: a new one starts.
  fs::remove_all(machine_);
  // This time there is no machine folder, which is when taking up the leftover would be most
  // tempting.
  fs::create_directory(left);
  std::ofstream(left / "notebook.txt") << "half";
  run = Zolt(state_ + "notebook show");
  ASSERT_EQ(run.status, 0) << run.err;
  // Off is the value of a new machine; the one that was deleted had it on.
  EXPECT_NE(run.out.find("kernel.c4 = off"), std::string::npos);
  EXPECT_FALSE(fs::exists(left));
}

TEST_F(SavedMachine, ASecondRunWaitsForTheLockThenGivesUp) {
  ASSERT_EQ(Zolt(state_ + "notebook set kernel.c4 on").status, 0);
  const auto before = Snapshot(machine_);
  // Opened without O_CREAT, so the lock file must already be there, left beside the folder by the
  // run above.
  const int fd = ::open((dir_ / ".machine.zoltctl-lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open file. zoltctl opens the file for itself and so has to compete
  // for the lock, even though the test process started it.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const Outcome locked = Zolt(state_ + "notebook set kernel.c4 off");
  EXPECT_EQ(locked.status, 1);
  EXPECT_NE(locked.err.find(LockMessage()), std::string::npos) << locked.err;
  EXPECT_EQ(Snapshot(machine_), before);
  ::close(fd);
  // Closing the descriptor gave the lock up, so the same command now succeeds: the earlier refusal
  // left nothing that blocks later runs.
  EXPECT_EQ(Zolt(state_ + "notebook set kernel.c4 off").status, 0);
}

TEST_F(SavedMachine, SixteenRunsAtOnceKeepTheDriveWhole) {
  ASSERT_EQ(Zolt(state_ + "notebook set kernel.c4 on").status, 0);
  // Only the files folder is compared, because the runs do change the registry and the notebook.
  const auto drive = Snapshot(machine_ / "files");
  const fs::path reg = dir_ / "in.reg";
  std::ofstream(reg) << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Runs]\n\"Ran\"=dword:1\n";
  std::string script;
  for (int i = 0; i < 16; ++i) {
    // Four kinds of command take turns, so each runs four times: an import, two settings that
    // contradict each other, and an ioctl that changes no notebook setting by name.
    const std::string command = i % 4 == 0   ? "reg import " + reg.string()
                                : i % 4 == 1 ? "notebook set kernel.c4 off"
                                : i % 4 == 2 ? "notebook set kernel.c4 on"
                                             : "ioctl 0x6000";
    const std::string run = (dir_ / ("run" + std::to_string(i))).string();
    // Each run goes to the background in a subshell with its own output, error and status files,
    // so the results do not mix. The final "wait" holds the script until all have ended.
    script += "(" + std::string(ZOLTCTL_PATH) + " " + state_ + command + " >" + run + ".out 2>" + run +
              ".err; echo $? >" + run + ".status) & ";
  }
  ASSERT_EQ(std::system((script + "wait").c_str()), 0);
  for (int i = 0; i < 16; ++i) {
    const std::string run = (dir_ / ("run" + std::to_string(i))).string();
    const std::string status = Slurp(run + ".status");
    const std::string err = Slurp(run + ".err");
    // A run may lose the race for the lock and give up with 1, but only with that message. Any
    // other failure, such as meeting a half-saved folder, fails the test.
    EXPECT_TRUE(status == "0\n" || (status == "1\n" && err.find(LockMessage()) != std::string::npos))
        << i << ": " << status << err;
  }
  EXPECT_EQ(Snapshot(machine_ / "files"), drive);
  // Which setting was saved last is open, so the test asks only that the machine can still be
  // loaded.
  EXPECT_EQ(Zolt(state_ + "notebook show").status, 0);
}

// The registry as "reg export" wrote it (UTF-16), without the mode's own
// records of a switch: its state and the "Original" and "Result" keys.
std::string WithoutBatteryLifeRecords(const std::string& utf16) {
  std::string text;
  // Keeps the low byte of each UTF-16 unit, which is enough for ASCII text. Other characters lose
  // their high byte, but in both exports alike, so the comparison still holds.
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) text += utf16[i];
  std::istringstream in(text);
  std::string line, kept;
  bool skipping = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      // Decided anew at each key line and kept until the next one, so the values below a dropped
      // key go with it. The closing bracket limits the match to these two keys; a key below them
      // would not match.
      skipping = line.find("ExtremeBatteryLife\\Original]") != std::string::npos ||
                 line.find("ExtremeBatteryLife\\Result]") != std::string::npos;
    }
    // The mode's state is a single value, so just its line is dropped and the other values of its
    // key stay in the comparison.
    if (skipping || line.rfind("\"EnableTempSettings\"", 0) == 0) continue;
    kept += line + "\n";
  }
  return kept;
}

TEST_F(SavedMachine, BatteryLifeOnThenOffBringsTheRegistryBack) {
  // The profile is given in this first run only: later runs find a machine in the folder and would
  // be refused with it.
  const Outcome status = Zolt(state_ + "--profile battery_life ebl status");
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_EQ(status.out, "ebl: available, off, no estimate (word 0x00000001)\n");
  ASSERT_EQ(Zolt(state_ + "reg export " + (dir_ / "before.reg").string()).status, 0);

  const Outcome on = Zolt(state_ + "ebl on");
  ASSERT_EQ(on.status, 0) << on.err;
  EXPECT_EQ(on.out, "ebl: available, on, no estimate (word 0x00000003)\n");
  const Outcome items = Zolt(state_ + "ebl items");
  ASSERT_EQ(items.status, 0) << items.err;
  // The GUID is the one that the scheme list shows for Balanced.
  EXPECT_NE(items.out.find("(scheme) = \"{381B4222-F694-41F0-9685-FF5BB260DF2E}\""), std::string::npos) << items.out;
  ASSERT_EQ(Zolt(state_ + "ebl off").status, 0);
  ASSERT_EQ(Zolt(state_ + "reg export " + (dir_ / "after.reg").string()).status, 0);

  const std::string before = WithoutBatteryLifeRecords(Slurp(dir_ / "before.reg"));
  // Guards the comparison below: if the export or the filter gave nothing, two empty texts would
  // be equal and prove nothing.
  EXPECT_NE(before.find("\"IsCapable\"=dword:00000001"), std::string::npos);
  EXPECT_EQ(WithoutBatteryLifeRecords(Slurp(dir_ / "after.reg")), before);
  // No item of that name: refused, and the machine stays as it was.
  const Outcome unknown = Zolt(state_ + "ebl enable NoSuchItem 1");
  EXPECT_EQ(unknown.status, 2);
}

}  // namespace

/*
 * Installs notebook profiles on the emulated machine and checks what a client then finds there:
 * loadable libraries, registry values and language texts. The installed profile and the record of
 * monitor calls belong to the emulated machine and not to the fixtures, so a test installs its
 * profile before it looks. The monitor tests load a library by path, call its export and then read
 * the record for the order of calls. The state tests save to a directory, load from it and compare
 * the installed profile with the one they began with. The text tests need no installed notebook
 * and work on FromText and ToText alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "emu/machine.h"
#include "emu/registry.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"
#include "windows.h"

namespace {

using MonitorFn = void (*)(HWND, HINSTANCE, LPSTR, int);

// Calls the monitor the way the driver does: load by path, call, free.
void RunMonitor(const std::u16string& path, const char* command) {
  HMODULE module = LoadLibraryW(path.c_str());
  // A failed ASSERT returns from this function only; the calling test goes on.
  ASSERT_NE(module, nullptr);
  auto monitor = ProcAs<MonitorFn>(GetProcAddress(module, "ZoltBkGndMonitor"));
  ASSERT_NE(monitor, nullptr);
  // The export takes a writable LPSTR, so the command is copied into a string that lives until the
  // call returns.
  std::string text = command;
  monitor(nullptr, module, text.data(), 0);
  FreeLibrary(module);
}

// The parameter is a library's file name, so each test runs once for each library in the list
// below.
class BackgroundMonitor : public testing::TestWithParam<const char16_t*> {
 protected:
  void SetUp() override {
    profile_ = notebook::DefaultProfile();
    notebook::Install(profile_);
    path_ = profile_.installDir + u"\\" + GetParam();
  }
  notebook::Profile profile_;
  std::u16string path_;
};

TEST_P(BackgroundMonitor, BlocksUntilStopArrives) {
  // An empty command blocks inside the monitor, so it needs a thread of its own.
  std::thread worker([&] { RunMonitor(path_, ""); });
  // Waiting for the first recorded call makes the worker's call entry 0. Without the wait, Stop
  // could be recorded first.
  ASSERT_TRUE(notebook::WaitForMonitorCalls(1));
  // A returned value of 0 marks a call that is still inside the monitor.
  EXPECT_EQ(notebook::MonitorCalls()[0].returned, 0u);
  RunMonitor(path_, "Stop");
  // The record is read after the join, when both calls have returned and their entries are
  // complete.
  worker.join();
  const auto calls = notebook::MonitorCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].command, "");
  EXPECT_EQ(calls[1].command, "Stop");
  EXPECT_NE(calls[0].threadId, calls[1].threadId);
  EXPECT_EQ(calls[1].threadId, GetCurrentThreadId());
  // Stop entered before the first call returned, so the first call really was waiting when Stop
  // came.
  EXPECT_LT(calls[1].entered, calls[0].returned);
  EXPECT_NE(calls[1].returned, 0u);
}

// Both calls run on this thread, one after the other. If the early Stop were forgotten, the second
// call would block and the test would hang instead of failing.
TEST_P(BackgroundMonitor, StopBeforeTheMonitorWaitsIsNotLost) {
  RunMonitor(path_, "Stop");
  RunMonitor(path_, "");
  const auto calls = notebook::MonitorCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[1].returned, 0u);
}

// The first 8 characters drop the extension, giving ZOXTR64V for ZOXTR64V.DLL. GoogleTest does not
// accept a dot in a parameter's name.
INSTANTIATE_TEST_SUITE_P(Libraries, BackgroundMonitor, testing::Values(u"ZOXTR64V.DLL", u"ZOXTR32V.DLL"),
                         [](const auto& tc) { return ToUtf8(tc.param).substr(0, 8); });

TEST(NotebookInstall, ProductKeysInThe32BitView) {
  const auto profile = notebook::DefaultProfile();
  notebook::Install(profile);
  const auto path = emu::registry::GetValue(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path", u"");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->type, static_cast<DWORD>(REG_SZ));
  // The size is in bytes: two for each UTF-16 unit, and the closing null counts. A directory of 7
  // units takes (7 + 1) * 2 = 16 bytes.
  EXPECT_EQ(path->data.size(), (profile.installDir.size() + 1) * 2);
  const auto id = emu::registry::GetValue(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\InstallInfo", u"FirstInstID");
  ASSERT_TRUE(id);
  EXPECT_EQ(id->type, static_cast<DWORD>(REG_DWORD));
  // The keys must be in the 32-bit view alone, so the same path without WOW6432Node has to be
  // absent.
  EXPECT_FALSE(emu::registry::KeyExists(u"HKLM\\SOFTWARE\\Tavrin\\ZOLTV"));
}

TEST(NotebookInstall, EveryLanguageCopyHasItsOwnTexts) {
  const auto profile = notebook::DefaultProfile();
  notebook::Install(profile);
  for (const UINT id : {442u, 443u, 491u, 492u, 1000u, 1001u, 1007u, 1012u, 1018u, 1033u}) {
    // Holds the text of the folder before, so each copy is compared with its neighbour; the first
    // is compared with the empty string.
    std::u16string seen;
    for (const auto& folder : profile.languageFolders) {
      HMODULE module = LoadLibraryW(notebook::LanguageLibraryPath(profile, folder).c_str());
      ASSERT_NE(module, nullptr) << ToUtf8(folder);
      WCHAR text[256] = {};
      // LoadStringW returns the number of characters copied, and 0 when the string is missing.
      ASSERT_GT(LoadStringW(module, id, text, 256), 0) << id;
      EXPECT_EQ(std::u16string(text), notebook::LanguageText(folder, id));
      EXPECT_NE(std::u16string(text), seen);
      seen = text;
      FreeLibrary(module);
    }
  }
}

// The process id and the test's name are both in the directory name, so test processes running
// side by side do not delete each other's files.
class NotebookState : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("notebook_state_" + std::to_string(GetCurrentProcessId()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(NotebookState, SavesAReadableFileAndLoadsItBack) {
  // A named notebook, changed further: both the name's hardware and the changes come back.
  auto profile = notebook::ProfileNamed("no_fan");
  profile.systemLanguage = 0x0411;
  profile.nativeX64 = false;
  profile.languageFolders = {u"US", u"JP"};
  notebook::Install(profile);
  // An edit of the drive is part of the saved machine.
  ASSERT_TRUE(DeleteFileW(notebook::LanguageLibraryPath(profile, u"US").c_str()));
  emu::SaveMachine(dir_);
  std::ifstream in(dir_ / "notebook.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("profile = no_fan\n"), std::string::npos) << text.str();
  // The number is written in hex without leading zeros, so 0x0411 appears as 0x411.
  EXPECT_NE(text.str().find("system_language = 0x411\n"), std::string::npos) << text.str();

  emu::LoadMachine(dir_);
  const auto loaded = notebook::InstalledProfile();
  ASSERT_TRUE(loaded);
  // Comparing the texts covers what ToText writes; the fan below is hardware that comes with the
  // name no_fan.
  EXPECT_EQ(notebook::ToText(*loaded), notebook::ToText(profile));
  EXPECT_FALSE(loaded->firmware.fanControl);
  HMODULE jp = LoadLibraryW(notebook::LanguageLibraryPath(profile, u"JP").c_str());
  EXPECT_NE(jp, nullptr);
  if (jp != nullptr) FreeLibrary(jp);
  // The deleted US library must still be missing, so loading may not simply install the profile's
  // files again.
  EXPECT_EQ(LoadLibraryW(notebook::LanguageLibraryPath(profile, u"US").c_str()), nullptr);
}

TEST_F(NotebookState, AnEditedFileIsLoaded) {
  notebook::Install(notebook::DefaultProfile());
  emu::SaveMachine(dir_);
  std::stringstream saved;
  saved << std::ifstream(dir_ / "notebook.txt").rdbuf();
  // The state section is carried over unchanged, because a file without it is refused.
  const std::string state = saved.str().substr(saved.str().find("[state]"));
  std::ofstream(dir_ / "notebook.txt") << "# edited\nprofile = no_switches\n\n  install_dir = C:\\Zolt  \nnative_x64 = no\n"
                                       << state;
  emu::LoadMachine(dir_);
  const auto loaded = notebook::InstalledProfile();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->name, "no_switches");
  EXPECT_FALSE(loaded->kernelDriver.switchesPresent);
  EXPECT_EQ(loaded->installDir, u"C:\\Zolt");
  EXPECT_FALSE(loaded->nativeX64);
  // The edited text has no system_language line, so the value is the default one.
  EXPECT_EQ(loaded->systemLanguage, notebook::DefaultProfile().systemLanguage);
}

TEST(NotebookProfileText, BadLinesAreRejectedWithTheLine) {
  // 0x10000 is one more than 16 bits can hold. The other lines have an unknown key, no value, or a
  // value of the wrong form.
  for (const char* text : {"colour = red\n", "profile\n", "native_x64 = maybe\n", "system_language = 0x10000\n",
                           "os_version = 6.2\n", "first_inst_id = twelve\n"}) {
    try {
      notebook::FromText(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      // The message must quote the line without its newline: "profile\n" has 8 characters and the
      // first 7 are looked for.
      EXPECT_NE(std::string(e.what()).find(std::string(text, std::string(text).size() - 1)), std::string::npos)
          << e.what();
    }
  }
}

// Goes from profile to text, back to a profile and to text again, then compares the two texts. The
// values include the largest 32-bit number and a path with a blank and a non-ASCII letter.
TEST(NotebookProfileText, RoundTrip) {
  auto profile = notebook::DefaultProfile();
  profile.osMajorVersion = 10;
  profile.osMinorVersion = 0;
  profile.osBuildNumber = 19045;
  profile.firstInstId = 0xFFFFFFFF;
  profile.installDir = u"D:\\Zolt Programme\\Ä";
  EXPECT_EQ(notebook::ToText(notebook::FromText(notebook::ToText(profile))), notebook::ToText(profile));
}

TEST(NotebookReset, ForgetsTheProfileAndTheCalls) {
  notebook::Install(notebook::DefaultProfile());
  emu::ResetMachine();
  EXPECT_FALSE(notebook::InstalledProfile());
  EXPECT_TRUE(notebook::MonitorCalls().empty());
}

}  // namespace

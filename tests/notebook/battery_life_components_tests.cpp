// The notebook's parts that the battery-life items reach: the radio tool and
// its radios, the desktop with its sidebar and slide show, the keyboard sets
// of the firmware library; each as a person sees it through the state keys
// and as a saved machine keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "emu/files.h"
#include "emu/machine.h"
#include "emu/processes.h"
#include "emu/user.h"
#include "notebook/desktop.h"
#include "notebook/firmware_library.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"
#include "notebook/radio_tool.h"
#include "notebook/state_keys.h"
#include "support/machine_load.h"
#include "windows.h"

namespace {

// The path contains spaces, which is why RunTool puts it in quotes.
constexpr char16_t kTool[] = u"C:\\Program Files (x86)\\Tavrin\\Linkora\\LkFnF5.exe";

std::string Get(const std::string& key) {
  for (const notebook::StateKey& k : notebook::StateKeys())
    if (k.key == key) return k.get();
  return "<no key>";
}

// Drops the error text; use it where the yes or no is enough.
bool Set(const std::string& key, const std::string& value) {
  std::string error;
  return notebook::SetStateKey(key, value, error);
}

// Runs the tool as a program would and answers its exit code.
DWORD RunTool(const std::u16string& argument) {
  // The command line is built in a string of its own because CreateProcessW takes a writable
  // buffer.
  std::u16string line = u"\"" + std::u16string(kTool) + u"\" " + argument;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 0xDEAD;
  // The exit code is final only after the process has ended; read earlier, it would be
  // STILL_ACTIVE.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0xDEAD;
  GetExitCodeProcess(process.hProcess, &code);
  // Both handles belong to the caller, and each needs its own close.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

class BatteryLifeComponents : public testing::Test {
 protected:
  void SetUp() override { notebook::Install(notebook::DefaultProfile()); }
  // Waits for processes still running, so that none reaches into the machine of the next test.
  void TearDown() override { emu::processes::WaitForAllEnded(); }
};

TEST_F(BatteryLifeComponents, TheRadioToolAnswersAndSwitchesWhatTheStateKeysShow) {
  // The answer packs the radios into one number. Wireless LAN is the second lowest byte, so /WLOFF
  // turns 0x24010101 into 0x24010001; Bluetooth is the lowest, so switching it off by key leaves
  // 0x24010000.
  EXPECT_EQ(RunTool(u"/GETALLSTAT"), 0x24010101u);
  EXPECT_EQ(RunTool(u"/WLOFF"), 0u);
  EXPECT_EQ(Get("radio.wireless_lan"), "0");
  EXPECT_EQ(RunTool(u"/GETALLSTAT"), 0x24010001u);
  EXPECT_TRUE(Set("radio.bluetooth", "0"));
  EXPECT_FALSE(Set("radio.bluetooth", "2"));
  EXPECT_EQ(RunTool(u"/GETALLSTAT"), 0x24010000u);
  // An argument the tool does not know and an empty one both end with exit code 1.
  EXPECT_EQ(RunTool(u"/BLUETOOTH"), 1u);
  EXPECT_EQ(RunTool(u""), 1u);

  // The machine is reset first, because otherwise the tool's file and keys from SetUp would still
  // be there.
  emu::ResetMachine();
  notebook::Install(notebook::ProfileNamed("no_radio_tool"));
  EXPECT_FALSE(emu::files::Exists(kTool));
  // 0xDEAD comes from RunTool itself: with no file to start, CreateProcessW fails.
  EXPECT_EQ(RunTool(u"/GETALLSTAT"), 0xDEADu);
  EXPECT_EQ(Get("radio.wimax"), "<no key>");
}

TEST_F(BatteryLifeComponents, TheDesktopKeysShowAndChangeWhatTheSystemSees) {
  EXPECT_EQ(Get("desktop.wallpaper"), "C:\\Windows\\Web\\Wallpaper\\Windows\\img0.jpg");
  EXPECT_EQ(Get("desktop.background"), "0x804000");
  EXPECT_EQ(Get("desktop.sidebar_visible"), "1");
  EXPECT_TRUE(emu::files::Exists(notebook::SlideShowFile()));

  // An empty path is a valid value and stands for no wallpaper.
  EXPECT_TRUE(Set("desktop.wallpaper", ""));
  EXPECT_EQ(emu::user::Wallpaper(), u"");
  EXPECT_TRUE(Set("desktop.background", "0xFFFFFF"));
  EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0xFFFFFFu);
  // A colour has 24 bits, so 0xFFFFFF above is the highest value and this one is the first past
  // it.
  EXPECT_FALSE(Set("desktop.background", "0x1000000"));
  EXPECT_TRUE(Set("desktop.sidebar_visible", "0"));
  EXPECT_FALSE(IsWindowVisible(notebook::SidebarWindow()));

  emu::ResetMachine();
  notebook::Install(notebook::ProfileNamed("plain_desktop"));
  EXPECT_EQ(notebook::SidebarWindow(), nullptr);
  EXPECT_FALSE(emu::files::Exists(notebook::SlideShowFile()));
  EXPECT_EQ(Get("desktop.sidebar_visible"), "<no key>");
}

// Each value set here differs from what a fresh notebook has. If loading just installed the
// profile again, the checks after it would fail.
TEST_F(BatteryLifeComponents, ASavedMachineKeepsRadiosDesktopAndBacklight) {
  ASSERT_TRUE(Set("radio.uwb", "0"));
  ASSERT_TRUE(Set("desktop.wallpaper", "C:\\Users\\User\\Pictures\\beach.jpg"));
  ASSERT_TRUE(Set("desktop.sidebar_visible", "0"));
  ASSERT_TRUE(Set("firmware.keyboard_backlight", "0"));
  const auto dir =
      std::filesystem::temp_directory_path() / ("battery_life_components_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  emu::SaveMachine(dir);
  emu::LoadMachine(dir);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(Get("radio.uwb"), "0");
  // This radio was left alone, so its 1 shows that loading does not switch off the others.
  EXPECT_EQ(Get("radio.wimax"), "1");
  EXPECT_EQ(emu::user::Wallpaper(), u"C:\\Users\\User\\Pictures\\beach.jpg");
  EXPECT_FALSE(IsWindowVisible(notebook::SidebarWindow()));
  EXPECT_EQ(notebook::GetFirmwareState().keyboardBacklight, 0);
  // The loaded state reaches the tool too: with UWB off the top byte falls from 0x24 to 0x20, and
  // the other radios keep their bits.
  EXPECT_EQ(RunTool(u"/GETALLSTAT"), 0x20010101u);
}

// A saved machine comes back as the named notebook it was made from, without
// the parts that notebook lacks.
TEST_F(BatteryLifeComponents, ASavedNamedNotebookLoadsWithoutThePartsItLacks) {
  const auto dir = std::filesystem::temp_directory_path() / ("battery_life_named_" + std::to_string(getpid()));
  for (const char* name : {"no_radio_tool", "no_firmware_library", "plain_desktop"}) {
    SCOPED_TRACE(name);
    emu::ResetMachine();
    notebook::Install(notebook::ProfileNamed(name));
    // The number of keys stands for the parts present. If loading brought back a part this
    // notebook lacks, its keys would raise the count.
    const size_t keys = notebook::StateKeys().size();
    std::filesystem::remove_all(dir);
    emu::SaveMachine(dir);
    // The helper answers the failure as text, so an empty string means that the machine loaded.
    EXPECT_EQ(zolt_test::LoadMachineFailure(dir), "");
    EXPECT_EQ(notebook::StateKeys().size(), keys);
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(notebook::SidebarWindow(), nullptr) << "the last one loaded is the plain desktop's notebook";
}

// Calls the library's exports with raw byte records, as a program would. A record is taken or
// refused as a whole: a good level does not count if other bytes are wrong.
TEST_F(BatteryLifeComponents, KeyboardSetsTakeTheirRecordsWhole) {
  HMODULE library = LoadLibraryW(notebook::FirmwareLibraryPath(notebook::DefaultProfile().installDir).c_str());
  ASSERT_NE(library, nullptr);
  using RecordFn = DWORD (*)(BYTE*);
  const auto setBacklight = ProcAs<RecordFn>(GetProcAddress(library, "SM_SetKeyboardBacklightControl"));
  const auto setLight = ProcAs<RecordFn>(GetProcAddress(library, "SM_SetKeyboardLightStatus"));
  ASSERT_NE(setBacklight, nullptr);
  ASSERT_NE(setLight, nullptr);

  struct Case {
    const char* what;
    std::vector<BYTE> record;
    DWORD status;
    BYTE levelAfter;
  };
  std::vector<BYTE> tail(16, 0);
  // Level 1 is valid by itself, but the 7 in the last of the 16 bytes must get the record refused.
  tail[0] = 1;
  tail[15] = 7;
  const Case cases[] = {
      {"off", std::vector<BYTE>(16, 0), 0, 0},
      {"level 3", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 3},
      {"past the highest level", {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, notebook::kFirmwareBadValue, 3},
      {"stray bytes past the level", tail, notebook::kFirmwareBadValue, 3},
  };
  // The cases build on each other and must run in this order: "level 3" sets the level that the
  // two refused records have to leave at 3. Each case is copied because the export takes a pointer
  // to writable bytes.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(setBacklight(c.record.data()), c.status);
    EXPECT_EQ(notebook::GetFirmwareState().keyboardBacklight, c.levelAfter);
  }

  // The light is switched on first, so the 0 below can only come from the call.
  ASSERT_TRUE(Set("firmware.keyboard_light", "1"));
  std::vector<BYTE> off(4, 0);
  EXPECT_EQ(setLight(off.data()), 0u);
  EXPECT_EQ(notebook::GetFirmwareState().keyboardLight, 0);
  FreeLibrary(library);
}

}  // namespace

// The controller after Initialize on the simulated notebook: the kernel
// driver's switches, airplane mode with its notifications, the power source.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "control/CZoltCtrl.h"
#include "control/SchemeRecord.h"
#include "emu/devices.h"
#include "emu/machine.h"
#include "emu/processes.h"
#include "emu/registry.h"
#include "emu/sysinfo.h"
#include "emu/user.h"
#include "notebook/background_library.h"
#include "notebook/background_window.h"
#include "notebook/notebook.h"
#include "windows.h"

namespace {

// SwitchInputs picks calls by this code. It must equal the one the controller sends: with a wrong
// code the list is always empty, and the tests that expect no calls would pass without checking
// anything.
constexpr DWORD kSwitchCode = 0x2225B4;
// The 32-bit registry view, spelled out as WOW6432Node because emu::registry is given the full
// path here.
constexpr char16_t kNlsKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS";

// Installs the machine first, then builds and initializes the controller, which the caller owns. A
// test that must change the registry between these steps has to do them by hand.
std::unique_ptr<CZoltCtrl> Initialized(const notebook::Profile& profile = notebook::DefaultProfile()) {
  notebook::Install(profile);
  auto controller = std::make_unique<CZoltCtrl>();
  controller->Initialize();
  return controller;
}

// The input words of the switch code's calls since the log was cleared.
std::vector<DWORD> SwitchInputs() {
  std::vector<DWORD> inputs;
  for (const auto& call : emu::devices::CallLog()) {
    // Calls with another input size are passed over, which also keeps the four-byte copy below
    // within the data.
    if (call.code != kSwitchCode || call.input.size() != 4) continue;
    DWORD word = 0;
    std::memcpy(&word, call.input.data(), 4);
    inputs.push_back(word);
  }
  return inputs;
}

TEST(ZoltCtrlSwitches, ReadAndWriteThroughTheSwitchWord) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.kernelDriver.initial.firstSwitch = true;
  profile.kernelDriver.initial.secondSwitch = true;
  auto controller = Initialized(profile);
  EXPECT_EQ(controller->IsSwitchPresent(), 1u);
  EXPECT_EQ(controller->GetFirstSwitch(), 1u);
  EXPECT_EQ(controller->GetSecondSwitch(), 1u);

  // Drops the calls made so far, so that the list below holds just what SetDeviceSwitches sends:
  // one read and one write.
  emu::devices::ClearCallLog();
  // The first switch goes off and the second stays on. The read gives 0x20810; without 0x20000 and
  // with 0x1000000 added, the written word is 0x1000810.
  ASSERT_TRUE(controller->SetDeviceSwitches(0, 1));
  // The word just read (bits 4, 11, 17), bit 17 cleared, bit 4 kept, bit 24 set.
  EXPECT_EQ(SwitchInputs(), (std::vector<DWORD>{0x10000, 0x1000810}));
  // The driver has already changed here, while the controller's own flags still show the earlier
  // read.
  EXPECT_FALSE(notebook::CurrentKernelDriverState().firstSwitch);
  EXPECT_TRUE(notebook::CurrentKernelDriverState().secondSwitch);
  // The flags change only with the next read.
  EXPECT_EQ(controller->GetFirstSwitch(), 1u);
  ASSERT_TRUE(controller->RefreshDeviceSwitches());
  EXPECT_EQ(controller->GetFirstSwitch(), 0u);
  EXPECT_EQ(controller->GetSecondSwitch(), 1u);
}

TEST(ZoltCtrlSwitches, WithoutThePresentBitTheFirstSwitchKeepsItsValueAndNothingIsWritten) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.kernelDriver.switchesPresent = false;
  profile.kernelDriver.initial.firstSwitch = true;
  auto controller = Initialized(profile);
  EXPECT_EQ(controller->IsSwitchPresent(), 0u);
  EXPECT_EQ(controller->GetSecondSwitch(), 0u);
  // Read once by the first query, which does not look at the present bit.
  EXPECT_EQ(controller->GetFirstSwitch(), 1u);
  // Replaces the driver's state after the first read. The refresh below succeeds, yet without the
  // present bit it leaves the first flag as it was.
  notebook::SetKernelDriverState({});
  ASSERT_TRUE(controller->RefreshDeviceSwitches());
  EXPECT_EQ(controller->GetFirstSwitch(), 1u);

  emu::devices::ClearCallLog();
  // Refused before the driver is asked at all: not even the read word 0x10000 appears in the log,
  // unlike after a short read.
  EXPECT_FALSE(controller->SetDeviceSwitches(1, 1));
  EXPECT_TRUE(SwitchInputs().empty());
}

// Guards against a refresh that clears the present flag before it has the new word, since a
// request on another thread could then see the switches vanish for a moment.
TEST(ZoltCtrlSwitches, ARefreshBesideOtherRequestsNeverShowsTheSwitchesAbsent) {
  auto controller = Initialized();
  // Has to come before the thread starts: a failing ASSERT leaves the test, and destroying a
  // thread that was not joined ends the process.
  ASSERT_EQ(controller->IsSwitchPresent(), 1u);
  std::atomic<bool> done{false};
  std::thread refresher([&] {
    for (int i = 0; i < 2000; ++i) controller->RefreshDeviceSwitches();
    done = true;
  });
  // Touched by this thread alone, so it needs no atomic; only the end flag is shared.
  unsigned absent = 0;
  while (!done) absent += controller->IsSwitchPresent() == 0 ? 1 : 0;
  // The lambda refers to locals and to the controller, so the thread must end before they go.
  refresher.join();
  EXPECT_EQ(absent, 0u);
}

TEST(ZoltCtrlSwitches, AShortOrFailedReadWritesNothing) {
  auto controller = Initialized();
  ASSERT_EQ(controller->IsSwitchPresent(), 1u);
  // A driver that answers the read with two bytes only.
  emu::devices::RegisterDevice(u"KorrZtDrv", [](DWORD, std::span<const BYTE>, std::span<BYTE> output) {
    // All bits of the two bytes are set, so a controller that took the partial word as good would
    // find switches in it. The call itself reports success; only the length of 2 shows that the
    // word is incomplete.
    output[0] = 0xFF;
    output[1] = 0xFF;
    return emu::devices::ControlAnswer{ERROR_SUCCESS, 2};
  });
  emu::devices::ClearCallLog();
  EXPECT_FALSE(controller->SetDeviceSwitches(1, 1));
  // The read was sent and no write followed it, as there was no full word to build one from.
  EXPECT_EQ(SwitchInputs(), std::vector<DWORD>{0x10000});
  EXPECT_FALSE(controller->RefreshDeviceSwitches());
  // A failed refresh marks the switches absent, so an earlier answer of 1 does not outlive the
  // driver's last good read.
  EXPECT_EQ(controller->IsSwitchPresent(), 0u);

  emu::devices::RemoveDevice(u"KorrZtDrv");
  EXPECT_FALSE(controller->RefreshDeviceSwitches());
  EXPECT_FALSE(controller->SetDeviceSwitches(1, 1));
}

// The observer's events are checked through the host (tests/driver): this
// binary's process-wide observer outlives the machine of the test that made it.
struct AirplaneObservation {
  // Totals since the machine was set up, not since the last look: Observe clears no log.
  size_t messages = 0;
  std::vector<std::u16string> commandLines;
  std::vector<std::u16string> refreshedLibraries;
};

// Waits for the started processes first, because the library refresh is the work of the launched
// rundll32 and might otherwise not be recorded yet. It uses EXPECT since ASSERT cannot be used in
// a function that returns a value.
AirplaneObservation Observe() {
  EXPECT_TRUE(emu::processes::WaitForAllEnded());
  AirplaneObservation seen;
  for (const auto& m : notebook::BackgroundWindowMessages()) {
    if (m.message == 0x8207 && m.wParam == 0 && m.lParam == 0) ++seen.messages;
  }
  for (const auto& launch : emu::processes::LaunchLog()) seen.commandLines.push_back(launch.commandLine);
  seen.refreshedLibraries = notebook::JumpListRefreshes();
  return seen;
}

// Both paths are quoted because an install path may hold spaces, and the entry point follows the
// closing quote after a comma. For C:\Tavrin and ZOXTR32V.DLL the second part reads
// "C:\Tavrin\ZOXTR32V.DLL",RefreshJumpList.
std::u16string JumpListCommand(const std::u16string& installDir, const char16_t* library) {
  return u"\"C:\\Windows\\System32\\rundll32.exe\" \"" + installDir + u"\\" + library + u"\",RefreshJumpList";
}

TEST(ZoltCtrlAirplaneMode, EachSwitchNotifiesTheWindowAndRefreshesTheJumpList) {
  auto controller = Initialized();
  const std::u16string dir = notebook::DefaultProfile().installDir;
  ASSERT_EQ(controller->IsAirplaneModeCapable(), 1u);

  ASSERT_TRUE(controller->SetAirplaneMode(1));
  // Only the lowest bit is compared; other bits of the status may be set.
  EXPECT_EQ(controller->GetAirplaneModeStatus() & 1, 1u);
  EXPECT_TRUE(notebook::GetFirmwareState().airplane);
  AirplaneObservation seen = Observe();
  EXPECT_EQ(seen.messages, 1u);
  EXPECT_EQ(seen.commandLines, std::vector<std::u16string>{JumpListCommand(dir, u"ZOXTR64V.DLL")});
  EXPECT_EQ(seen.refreshedLibraries, std::vector<std::u16string>{dir + u"\\ZOXTR64V.DLL"});

  // Switching on when it is already on notifies again, so these two calls raise the totals from 1
  // to 3.
  ASSERT_TRUE(controller->SetAirplaneMode(1));
  ASSERT_TRUE(controller->SetAirplaneMode(0));
  EXPECT_FALSE(notebook::GetFirmwareState().airplane);
  seen = Observe();
  EXPECT_EQ(seen.messages, 3u);
  EXPECT_EQ(seen.refreshedLibraries.size(), 3u);
}

TEST(ZoltCtrlAirplaneMode, AFirmwareThatCannotSwitchGetsNoNotification) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.firmware.airplaneSwitchable = false;
  auto controller = Initialized(profile);
  EXPECT_EQ(controller->IsAirplaneModeCapable(), 0u);
  EXPECT_FALSE(controller->SetAirplaneMode(1));
  const AirplaneObservation seen = Observe();
  EXPECT_EQ(seen.messages, 0u);
  EXPECT_TRUE(seen.commandLines.empty());
}

TEST(ZoltCtrlAirplaneMode, UnderTheNlsSwitchWithoutFirmwareLibraryItStillNotifies) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.firmware.installed = false;
  // Done without Initialized, because the NLS value has to be written after Install and before
  // Initialize.
  notebook::Install(profile);
  ASSERT_TRUE(emu::registry::SetString(kNlsKey, u"", u"1"));
  CZoltCtrl controller;
  controller.Initialize();
  EXPECT_EQ(controller.IsAirplaneModeCapable(), 1u);
  ASSERT_TRUE(controller.SetAirplaneMode(1));
  const AirplaneObservation seen = Observe();
  EXPECT_EQ(seen.messages, 1u);
  EXPECT_EQ(seen.commandLines.size(), 1u);
}

// The long path has 17 + 200 + 13 = 230 characters. The library's full path stays below 260 with
// 243, but the whole command line comes to 296, so a buffer of MAX_PATH characters for the command
// would cut it.
TEST(ZoltCtrlAirplaneMode, TheJumpListCommandFitsAnyInstallPathAndNamesTheLibraryOfTheSystem) {
  struct Case {
    std::u16string installDir;
    bool nativeX64;
    const char16_t* library;
  };
  const Case cases[] = {
      {u"C:\\Program Files\\" + std::u16string(200, u'z') + u"\\Tavrin ZOLTV", true, u"ZOXTR64V.DLL"},
      {u"C:\\Tavrin", false, u"ZOXTR32V.DLL"},
  };
  for (const Case& c : cases) {
    // Gives each case empty logs, as exactly one command is expected per case. The previous
    // controller is gone by then, since it lives inside the loop body.
    emu::ResetMachine();
    notebook::Profile profile = notebook::DefaultProfile();
    profile.installDir = c.installDir;
    profile.nativeX64 = c.nativeX64;
    auto controller = Initialized(profile);
    ASSERT_TRUE(controller->SetAirplaneMode(1));
    const AirplaneObservation seen = Observe();
    EXPECT_EQ(seen.commandLines, std::vector<std::u16string>{JumpListCommand(c.installDir, c.library)});
    EXPECT_EQ(seen.refreshedLibraries, std::vector<std::u16string>{c.installDir + u"\\" + c.library});
  }
}

TEST(ZoltCtrlAirplaneMode, WithoutAJumpListCommandToRunTheRestStillHappens) {
  auto controller = Initialized();
  // The install path as the registry holds it at the switch: without one the
  // library would be looked for at the drive's root, so nothing is started.
  ASSERT_TRUE(emu::registry::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path", u"", u""));
  ASSERT_TRUE(controller->SetAirplaneMode(1));
  AirplaneObservation seen = Observe();
  EXPECT_EQ(seen.messages, 1u);
  EXPECT_TRUE(seen.commandLines.empty());
  // A start that fails changes nothing else either.
  ASSERT_TRUE(emu::registry::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path", u"",
                                       notebook::DefaultProfile().installDir));
  // The install path was restored first, so that the failing start is what gets tested and not the
  // missing path again.
  emu::processes::RemoveProgram(u"C:\\Windows\\System32\\rundll32.exe");
  ASSERT_TRUE(controller->SetAirplaneMode(0));
  seen = Observe();
  EXPECT_EQ(seen.messages, 2u);
  // The log counts attempts: the failed start is listed, but no library was refreshed.
  ASSERT_EQ(seen.commandLines.size(), 1u);
  EXPECT_TRUE(seen.refreshedLibraries.empty());
  EXPECT_FALSE(notebook::GetFirmwareState().airplane);
}

TEST(ZoltCtrlPowerSource, OnlyAnOffLineStatusIsBatteryPower) {
  CZoltCtrl controller;
  // In ACLineStatus 0 is off line, 1 on line and 255 unknown; unknown counts as AC power. One
  // controller serves all three values, so the status must be read at each call.
  for (const auto& [line, expected] : {std::pair<BYTE, BOOL>{0, FALSE}, {1, TRUE}, {255, TRUE}}) {
    SYSTEM_POWER_STATUS status{};
    status.ACLineStatus = line;
    emu::sysinfo::SetPowerStatus(status);
    // The cast makes the message show a number, as a BYTE would be printed as a character.
    EXPECT_EQ(controller.IsOnACPower(), expected) << int{line};
  }
}

// On AC the idle action is hibernate, so the idle slot becomes 0 and its 1800 replaces the 7200 in
// the hibernate slot. On battery the action is sleep, so 600 and 3600 stay where they are.
TEST(SchemeRecordTimeouts, AHibernateIdleActionMakesTheIdleTimeoutTheHibernateTimeout) {
  POWER_POLICY policy{};
  policy.user.IdleAc.Action = PowerActionHibernate;
  policy.user.IdleTimeoutAc = 1800;
  policy.user.IdleDc.Action = PowerActionSleep;
  policy.user.IdleTimeoutDc = 600;
  policy.mach.DozeS4TimeoutAc = 7200;
  policy.mach.DozeS4TimeoutDc = 3600;
  policy.user.SpindownTimeoutAc = 1200;
  policy.user.SpindownTimeoutDc = 300;
  policy.user.VideoTimeoutAc = 900;
  policy.user.VideoTimeoutDc = 120;
  SchemeRecord record;
  FillSchemeTimeouts(policy, record);
  // Pairs of AC and battery values: idle, disk spin-down, display, hibernate. The eight entries
  // must match kFirstItem, which bounds the loop below.
  const DWORD expected[] = {0, 600, 1200, 300, 900, 120, 1800, 3600};
  for (int i = 0; i < SchemeRecord::kFirstItem; ++i) EXPECT_EQ(record.values[i], expected[i]) << i;
  // The items do not lie in number order: item 8 starts at slot 16, before item 4 at 24. From item
  // 4 to item 7 it is 6 slots, two for each item.
  EXPECT_EQ(SchemeRecord::ItemSlot(0), 8);
  EXPECT_EQ(SchemeRecord::ItemSlot(8), 16);
  EXPECT_EQ(SchemeRecord::ItemSlot(4), 24);
  EXPECT_EQ(SchemeRecord::ItemSlot(7), 30);
}

}  // namespace

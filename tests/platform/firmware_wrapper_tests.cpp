// The firmware-interface wrapper over the notebook's library: missing library
// and exports, the brightness retries, the airplane-mode paths, the condition
// text and what the operations change in the firmware.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "emu/loader.h"
#include "firmware_fixture.h"
#include "notebook/gpu_library.h"

namespace {

using firmware_fixture::FirmwareTest;
using firmware_fixture::kInstallDir;

constexpr DWORD kMissing = CZoltExtDll::kMissingStatus;

struct MissingCase {
  const char* operation;
  const char* exportName;
  std::function<long long(CZoltExtDllQkpwr&)> call;
  long long withoutLibrary;
  long long withoutExport;
};

long long Brightness(CZoltExtDllQkpwr& w) {
  DWORD level = 77;
  const BOOL ok = w.GetLCDBrightness(&level, 1);
  return ok ? level : -static_cast<long long>(level);  // -77: FALSE, level untouched
}

const std::vector<MissingCase>& MissingCases() {
  static const std::vector<MissingCase> cases = {
      {"GetLCDBrightness", "SM_GetLCDBrightnessStatus", Brightness, -77, -77},
      {"SetLCDBrightness", "SM_SetLCDBrightnessStatus", [](auto& w) { return w.SetLCDBrightness(3); }, 0, 0},
      {"GetSoundStatus", "SM_GetSoundStatus", [](auto& w) { return w.GetSoundStatus(); }, 0, 0},
      {"GetFanCapabilities", "SM_GetFANControlStatus", [](auto& w) { return w.GetFanCapabilities(); }, 0, 0},
      {"GetFanMode", "SM_GetFANControlStatus", [](auto& w) { return w.GetFanMode(); }, 0, 0},
      {"SetFanMode", "SM_SetFANControlStatus", [](auto& w) { return w.SetFanMode(2); }, kMissing, kMissing},
      {"GetCPUPerfMode", "SM_GetCPUPerfControlStatus", [](auto& w) { return w.GetCPUPerfMode(); }, 0, 0},
      {"SetCPUPerfMode", "SM_SetCPUPerfControlStatus", [](auto& w) { return w.SetCPUPerfMode(2); }, kMissing,
       kMissing},
      {"GetDockingOption", "SM_GetDockingOption", [](auto& w) { return w.GetDockingOption(); }, 0, 0},
      {"GetCPUPowerSavingOption", "SM_GetCPUPowerSavingOption", [](auto& w) { return w.GetCPUPowerSavingOption(); },
       0, 0},
      {"GetPCIBusPowerSavingOption", "SM_GetPCIBusPowerSavingOption",
       [](auto& w) { return w.GetPCIBusPowerSavingOption(); }, 0, 0},
      {"IsKeyboardLightCapable", "SM_GetKeyboardLightControl", [](auto& w) { return w.IsKeyboardLightCapable(); }, 0,
       0},
      {"GetKeyboardLightState", "SM_GetKeyboardLightControl", [](auto& w) { return w.GetKeyboardLightState(); }, 0,
       0},
      {"IsKeyboardBacklightCapable", "SM_GetKeyboardBacklightControl",
       [](auto& w) { return w.IsKeyboardBacklightCapable(); }, 0, 0},
      {"GetKeyboardBacklightLevel", "SM_GetKeyboardBacklightControl",
       [](auto& w) { return w.GetKeyboardBacklightLevel(); }, 0, 0},
      {"GetAirplaneMode", "SM_GetAirplaneModeStatus", [](auto& w) { return w.GetAirplaneMode(); }, 0, 0},
      // Nonzero: the caller must not announce a switch that did not happen.
      {"SetAirplaneMode (get)", "SM_GetAirplaneModeStatus", [](auto& w) { return w.SetAirplaneMode(1); }, kMissing,
       kMissing},
      {"SetAirplaneMode (set)", "SM_SetAirplaneModeStatus", [](auto& w) { return w.SetAirplaneMode(1); }, kMissing,
       kMissing},
      {"GetLastConditionData", "SM_GetLastConditionData",
       [](auto& w) {
         CString date(u"untouched");
         const int number = w.GetLastConditionData(0, 0, date);
         return date == u"untouched" ? number : 1000 + number;
       },
       0, -1},
      {"IsUEFI", "SM_IsUEFI", [](auto& w) { return w.IsUEFI(); }, kMissing, kMissing},
      {"GetBiosBuildID", "SM_GetBiosBuildID", [](auto& w) { return w.GetBiosBuildID(); }, kMissing, kMissing},
      {"GetDischargeStatus", "SM_GetDischargeStatus",
       [](auto& w) {
         qkpwr::Record<qkpwr::Discharge> record;
         return w.GetDischargeStatus(0, record);
       },
       kMissing, kMissing},
  };
  return cases;
}

TEST_F(FirmwareTest, WithoutTheLibraryEveryOperationAnswersItsFailureValue) {
  const auto wrapper = Wrapper();
  EXPECT_FALSE(wrapper->IsLoaded());
  for (const MissingCase& c : MissingCases()) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(c.call(*wrapper), c.withoutLibrary);
  }
}

TEST_F(FirmwareTest, WithoutOneExportItsOperationsAnswerTheirFailureValue) {
  for (const MissingCase& c : MissingCases()) {
    SCOPED_TRACE(c.operation);
    FreshMachine();
    notebook::FirmwareConfig config;
    config.missingExports = {c.exportName};
    Install(config);
    const auto wrapper = Wrapper();
    ASSERT_TRUE(wrapper->IsLoaded());
    EXPECT_EQ(c.call(*wrapper), c.withoutExport);
  }
}

TEST_F(FirmwareTest, TheLibraryIsLoadedByFullPathAndFreedWithTheWrapper) {
  Install();
  const std::u16string path = notebook::FirmwareLibraryPath(kInstallDir);
  {
    const auto wrapper = Wrapper();
    EXPECT_TRUE(wrapper->IsLoaded());
    EXPECT_EQ(emu::loader::RefCount(path), 1);
    const auto second = Wrapper();  // each wrapper holds its own reference
    EXPECT_EQ(emu::loader::RefCount(path), 2);
  }
  EXPECT_EQ(emu::loader::RefCount(path), 0);
  const auto log = emu::loader::LoadLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().requested, path);
}

TEST_F(FirmwareTest, AnEmptyInstallDirectoryLoadsNothing) {
  // Not "\ZOXIF64V.Dll": that would take whatever file lies at the drive's root.
  notebook::InstallFirmwareLibrary({}, u"C:", notebook::Files::Put);
  CZoltExtDllQkpwr wrapper{CString()};
  EXPECT_FALSE(wrapper.IsLoaded());
  EXPECT_TRUE(emu::loader::LoadLog().empty());
  EXPECT_EQ(wrapper.IsUEFI(), kMissing);
}

TEST_F(FirmwareTest, BrightnessGetTriesFiveTimesTwentyMillisecondsApart) {
  Install();
  const auto wrapper = Wrapper();
  struct Case {
    unsigned failures;
    BOOL ok;
    unsigned calls;
    ULONGLONG sleptMs;
  };
  for (const Case c : {Case{0, TRUE, 1, 0}, Case{4, TRUE, 5, 80}, Case{5, FALSE, 5, 100}, Case{9, FALSE, 5, 100}}) {
    SCOPED_TRACE(c.failures);
    notebook::FailFirmwareCalls("SM_GetLCDBrightnessStatus", c.failures);
    const unsigned before = notebook::FirmwareCallCount("SM_GetLCDBrightnessStatus");
    const ULONGLONG started = ElapsedMs();
    DWORD level = 0;
    EXPECT_EQ(wrapper->GetLCDBrightness(&level, 0), c.ok);
    EXPECT_EQ(notebook::FirmwareCallCount("SM_GetLCDBrightnessStatus") - before, c.calls);
    EXPECT_EQ(ElapsedMs() - started, c.sleptMs);
    if (c.ok) {
      EXPECT_EQ(level, 7u);
    }
  }
}

TEST_F(FirmwareTest, WithoutTheLibraryTheBrightnessGetSleepsThroughAllFiveTries) {
  const auto wrapper = Wrapper();
  DWORD level = 0;
  EXPECT_FALSE(wrapper->GetLCDBrightness(&level, 0));
  EXPECT_EQ(ElapsedMs(), 100u);
}

TEST_F(FirmwareTest, BrightnessSetRetriesItsGetAndItsSetSeparately) {
  Install();
  const auto wrapper = Wrapper();
  notebook::FailFirmwareCalls("SM_GetLCDBrightnessStatus", 2);
  notebook::FailFirmwareCalls("SM_SetLCDBrightnessStatus", 4);
  EXPECT_TRUE(wrapper->SetLCDBrightness(2));
  EXPECT_EQ(notebook::FirmwareCallCount("SM_GetLCDBrightnessStatus"), 3u);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetLCDBrightnessStatus"), 5u);
  EXPECT_EQ(ElapsedMs(), 120u);
  EXPECT_EQ(notebook::GetFirmwareState().brightness, 2);

  notebook::FailFirmwareCalls("SM_SetLCDBrightnessStatus", 5);
  EXPECT_FALSE(wrapper->SetLCDBrightness(6));
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetLCDBrightnessStatus"), 10u);
  EXPECT_EQ(notebook::GetFirmwareState().brightness, 2);

  // A get that never succeeds sends no set.
  notebook::FailFirmwareCalls("SM_GetLCDBrightnessStatus", 5);
  EXPECT_FALSE(wrapper->SetLCDBrightness(6));
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetLCDBrightnessStatus"), 10u);
}

TEST_F(FirmwareTest, BrightnessOutsideFirmwareControlIsNotReadButStillSet) {
  notebook::FirmwareConfig config;
  config.brightnessControl = false;
  Install(config);
  const auto wrapper = Wrapper();
  DWORD level = 99;
  EXPECT_FALSE(wrapper->GetLCDBrightness(&level, 1));
  EXPECT_EQ(level, 99u);
  EXPECT_TRUE(wrapper->SetLCDBrightness(1));
  EXPECT_EQ(notebook::GetFirmwareState().brightness, 1);
  EXPECT_FALSE(wrapper->GetLCDBrightness(nullptr, 1));
}

TEST_F(FirmwareTest, OnlyTheBrightnessCallsRetry) {
  Install();
  const auto wrapper = Wrapper();
  notebook::FailFirmwareCalls("SM_GetFANControlStatus", 1);
  EXPECT_EQ(wrapper->GetFanMode(), 0u);
  notebook::FailFirmwareCalls("SM_SetFANControlStatus", 1, 9);
  EXPECT_EQ(wrapper->SetFanMode(3), 9u);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_GetFANControlStatus"), 1u);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetFANControlStatus"), 1u);
  EXPECT_EQ(ElapsedMs(), 0u);
}

TEST_F(FirmwareTest, ModesRoundTripThroughTheFirmware) {
  Install();
  const auto wrapper = Wrapper();
  for (DWORD mode : {1u, 2u, 3u}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(wrapper->SetFanMode(mode), 0u);
    EXPECT_EQ(notebook::GetFirmwareState().fanMode, mode - 1);
    EXPECT_EQ(wrapper->GetFanMode(), mode);
  }
  for (DWORD mode : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(wrapper->SetCPUPerfMode(mode), 0u);
    EXPECT_EQ(wrapper->GetCPUPerfMode(), mode);
  }
  EXPECT_EQ(wrapper->GetFanCapabilities(), 7u);
  EXPECT_TRUE(wrapper->IsKeyboardLightCapable());
  EXPECT_EQ(wrapper->GetKeyboardBacklightLevel(), 2);
  EXPECT_EQ(wrapper->IsUEFI(), 1u);
  EXPECT_EQ(wrapper->GetBiosBuildID(), 0x0112u);
}

TEST_F(FirmwareTest, AirplaneModeFollowsTheFirmwareWithoutTheNlsSwitch) {
  Install();
  const auto wrapper = Wrapper();
  EXPECT_EQ(wrapper->GetAirplaneMode(), 0u);
  EXPECT_EQ(wrapper->SetAirplaneMode(1), 0u);
  EXPECT_TRUE(notebook::GetFirmwareState().airplane);
  EXPECT_EQ(wrapper->GetAirplaneMode(), 1u);
  EXPECT_EQ(wrapper->SetAirplaneMode(0), 0u);
  EXPECT_FALSE(notebook::GetFirmwareState().airplane);

  // A failed get answers its own status and sends nothing.
  notebook::FailFirmwareCalls("SM_GetAirplaneModeStatus", 1, 6);
  EXPECT_EQ(wrapper->SetAirplaneMode(1), 6u);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetAirplaneModeStatus"), 2u);
  // A failed set answers the set's status.
  notebook::FailFirmwareCalls("SM_SetAirplaneModeStatus", 1, 8);
  EXPECT_EQ(wrapper->SetAirplaneMode(1), 8u);
  EXPECT_FALSE(notebook::GetFirmwareState().airplane);
}

TEST_F(FirmwareTest, AnAirplaneModeThatCannotBeSwitchedIsNotSetAndAnswersNonzero) {
  notebook::FirmwareConfig config;
  config.airplaneSwitchable = false;
  Install(config);
  const auto wrapper = Wrapper();
  EXPECT_EQ(wrapper->SetAirplaneMode(1), kMissing);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetAirplaneModeStatus"), 0u);
  EXPECT_FALSE(notebook::GetFirmwareState().airplane);
}

TEST_F(FirmwareTest, UnderTheNlsSwitchAirplaneModeIsTheRegistrysAndAFailedGetAnswersZero) {
  SetNls(true, true);
  {
    const auto wrapper = Wrapper();  // no library at all
    EXPECT_EQ(wrapper->GetAirplaneMode(), 1u);
    EXPECT_EQ(wrapper->SetAirplaneMode(1), 0u);
  }
  notebook::FirmwareConfig config;
  config.airplaneSwitchable = false;
  config.initial.airplane = true;
  Install(config);
  const auto wrapper = Wrapper();
  SetNls(true, false);
  EXPECT_EQ(wrapper->GetAirplaneMode(), 0u);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_GetAirplaneModeStatus"), 0u);
  EXPECT_EQ(wrapper->SetAirplaneMode(0), 0u);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetAirplaneModeStatus"), 0u);
  EXPECT_TRUE(notebook::GetFirmwareState().airplane);
  // The switch's value must be exactly "1".
  SetNls(false, true);
  EXPECT_EQ(wrapper->GetAirplaneMode(), 1u);  // the firmware's state now
  EXPECT_EQ(notebook::FirmwareCallCount("SM_GetAirplaneModeStatus"), 2u);
}

TEST_F(FirmwareTest, AnUnderTheNlsSwitchSwitchableModeIsStillSetInTheFirmware) {
  SetNls(true, false);
  Install();
  const auto wrapper = Wrapper();
  EXPECT_EQ(wrapper->SetAirplaneMode(1), 0u);
  EXPECT_TRUE(notebook::GetFirmwareState().airplane);
}

TEST_F(FirmwareTest, ASwitchedAirplaneModeIsToldToTheGpuDriver) {
  // The GPU interface is set up once per process: a fresh process sees this machine's library.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        notebook::InstallGpuLibrary({}, notebook::Files::Put);
        Install();
        const auto wrapper = Wrapper();
        const bool on = wrapper->SetAirplaneMode(1) == 0 && notebook::GetGpuState().airplaneMode;
        notebook::FailFirmwareCalls("SM_SetAirplaneModeStatus", 1);
        const bool failedNotTold = wrapper->SetAirplaneMode(0) != 0 && notebook::GetGpuState().airplaneMode;
        const bool off = wrapper->SetAirplaneMode(0) == 0 && !notebook::GetGpuState().airplaneMode;
        std::exit(on && failedNotTold && off ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(FirmwareTest, OneWrapperServesSeveralThreadsAtOnce) {
  Install();
  const auto wrapper = Wrapper();
  std::vector<std::thread> threads;
  for (WORD t = 0; t < 4; ++t) {
    threads.emplace_back([&wrapper, t] {
      for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(wrapper->SetFanMode(1 + (t + i) % 3), 0u);
        EXPECT_NE(wrapper->GetFanMode(), 0u);
        EXPECT_TRUE(wrapper->SetLCDBrightness(static_cast<WORD>((t + i) % 8)));
        DWORD level = 0;
        EXPECT_TRUE(wrapper->GetLCDBrightness(&level, 1));
        EXPECT_LE(level, 7u);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(notebook::FirmwareCallCount("SM_SetFANControlStatus"), 800u);
}

struct ConditionCase {
  const char* label;
  std::string text;
  int number;
  std::u16string date;  // u"untouched" when the date is not written
};

TEST_F(FirmwareTest, ConditionTextGivesItsDateAndNumber) {
  const std::vector<ConditionCase> cases = {
      {"thirteen characters", "2026/10/02 17", 17, u"2026/10/02"},
      {"ten characters", "2026/10/02", -1, u"untouched"},
      {"nothing after the separator", "2026/10/02-", 0, u"2026/10/02"},
      {"white space and a sign", "2026/10/02x \t-42abc", -42, u"2026/10/02"},
      {"plus sign", "2026/10/02 +7", 7, u"2026/10/02"},
      {"no digits", "2026/10/02 abc", 0, u"2026/10/02"},
      {"over the int range", "2026/10/02 99999999999", INT_MAX, u"2026/10/02"},
      {"ANSI date", "2026\xE9" "10/02 5", 5, u"2026\u00E910/02"},
      {"longest text", "2026/10/02 " + std::string(68, '1'), INT_MAX, u"2026/10/02"},
      {"no terminator within the buffer", "2026/10/02 " + std::string(69, '3'), -1, u"untouched"},
      {"empty", "", -1, u"untouched"},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.label);
    FreshMachine();
    notebook::FirmwareConfig config;
    config.conditions = {{1, 6, c.text}};
    Install(config);
    const auto wrapper = Wrapper();
    CString date(u"untouched");
    EXPECT_EQ(wrapper->GetLastConditionData(1, 6, date), c.number);
    EXPECT_EQ(date.ToU16String(), c.date);
  }
}

TEST_F(FirmwareTest, AConditionTheFirmwareDoesNotHaveIsMinusOne) {
  Install();
  const auto wrapper = Wrapper();
  CString date(u"untouched");
  EXPECT_EQ(wrapper->GetLastConditionData(0, 5, date), -1);
  EXPECT_EQ(date, u"untouched");
  EXPECT_EQ(wrapper->GetLastConditionData(0, 0, date), 37);
  EXPECT_EQ(date, u"2026/10/02");
}

}  // namespace

// The battery-life status and switch requests through the host, on the
// simulated notebook with the groups as this build has them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/IoControlCodes.h"
#include "emu/kernel.h"
#include "emu/machine.h"
#include "emu/processes.h"
#include "emu/registry.h"
#include "notebook/named_profiles.h"
#include "notebook/state_keys.h"
#include "notebook_host.h"

namespace {

using notebook_host::RegistryDword;
using notebook_host::Word;
using notebook_host::WordAt;

constexpr char16_t kModeKey[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife";
constexpr BYTE kOn = 1;
constexpr BYTE kOff = 2;

class BatteryLifeRequest : public notebook_host::NotebookHostTest {
 protected:
  void TearDown() override {
    NotebookHostTest::TearDown();
    emu::processes::WaitForAllEnded();
  }
  // The reply word; fails the test unless the request succeeded with 4 bytes.
  DWORD Status() {
    const auto result = Send(IOCTL_ZOLT_EBL_STATUS, {}, 4);
    EXPECT_EQ(result.status, S_OK);
    EXPECT_EQ(result.information, 4u);
    return WordAt(result.output);
  }
  void Switch(BYTE operation) {
    const auto result = Send(IOCTL_ZOLT_EBL_SWITCH, {operation, 0, 0, 0}, 4);
    EXPECT_EQ(result.status, S_OK);
    EXPECT_EQ(result.information, 4u);
  }
  void RestartHost() {
    client_.reset();
    host_.Stop();
    StartHost();
  }
};

TEST_F(BatteryLifeRequest, TheSwitchFollowsItsStateTableAsTheStatusTellsIt) {
  struct Row {
    const char* what;
    DWORD capable;
    std::optional<DWORD> before;
    BYTE operation;
    std::optional<DWORD> after;
    DWORD status;
  };
  const Row rows[] = {
      {"off, on", 1, 0, kOn, 1, 3},
      {"off, off", 1, 0, kOff, 0, 1},
      {"on, off", 1, 1, kOff, 0, 1},
      {"on, on", 1, 1, kOn, 1, 3},
      // Left by a host that ended during a switch: finished, then switched as asked.
      {"switching off left behind, on", 1, 2, kOn, 1, 3},
      {"switching on left behind, off", 1, 3, kOff, 0, 1},
      {"switching on left behind, on", 1, 3, kOn, 1, 3},
      {"neither on nor off", 1, 0, 3, 0, 1},
      {"not available, off", 0, 1, kOff, 1, 0},
      {"not available, on", 0, std::nullopt, kOn, std::nullopt, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    notebook::Install(notebook::DefaultProfile());
    emu::registry::SetDword(kModeKey, u"IsCapable", row.capable);
    if (row.before) emu::registry::SetDword(kModeKey, u"EnableTempSettings", *row.before);
    StartHost();
    Switch(row.operation);
    EXPECT_EQ(RegistryDword(kModeKey, u"EnableTempSettings"), row.after);
    EXPECT_EQ(Status() & 0xFF, row.status);
    client_.reset();
    host_.Stop();
    emu::processes::WaitForAllEnded();
    emu::ResetMachine();
  }
}

TEST_F(BatteryLifeRequest, ShortBuffersAreRefused) {
  Start(notebook::ProfileNamed("battery_life"));
  EXPECT_EQ(Send(IOCTL_ZOLT_EBL_SWITCH, {kOn, 0}, 0).status, E_INVALIDARG);
  EXPECT_EQ(RegistryDword(kModeKey, u"EnableTempSettings"), std::nullopt);
  EXPECT_EQ(Send(IOCTL_ZOLT_EBL_STATUS, {}, 3).status, E_INVALIDARG);
}

TEST_F(BatteryLifeRequest, OnThenOffLeavesTheRegistryAndEverySchemeAsTheyWere) {
  Start(notebook::ProfileNamed("battery_life"));
  // The status records the battery figures of its estimate; they are no change of the switch.
  Status();
  const std::u16string before = emu::registry::ExportRegText();
  Switch(kOn);
  EXPECT_EQ(Status() & 3, 3u);
  Switch(kOff);
  EXPECT_EQ(Status() & 3, 1u);
  emu::processes::WaitForAllEnded();

  // The mode's own records are the only difference.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife", 0, KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"EnableTempSettings"), ERROR_SUCCESS);
  RegCloseKey(key);
  emu::registry::DeleteKeyTree(std::u16string(kModeKey) + u"\\Original");
  emu::registry::DeleteKeyTree(std::u16string(kModeKey) + u"\\Result");
  EXPECT_TRUE(emu::registry::ExportRegText() == before);
}

TEST_F(BatteryLifeRequest, TheStatusRecordsTheDischargingBatterysFigures) {
  Start(notebook::ProfileNamed("battery_life"));
  Status();
  EXPECT_EQ(RegistryDword(kModeKey, u"RemainingTimeForCalc"), 0u);
  EXPECT_EQ(RegistryDword(kModeKey, u"WattageForCalc"), 0u);

  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("battery.ac", "0", error)) << error;
  const DWORD word = Status();
  const auto record = Send(IOCTL_ZOLT_BATTERY_STATUS, {1, 0, 0, 0}, 309).output;
  ASSERT_EQ(record.size(), 309u);
  const auto rate = static_cast<LONG>(WordAt(record, 76));
  ASSERT_LT(rate, 0);
  EXPECT_EQ(RegistryDword(kModeKey, u"RemainingTimeForCalc"), WordAt(record, 52));
  EXPECT_EQ(RegistryDword(kModeKey, u"WattageForCalc"),
            static_cast<DWORD>(-rate) * (WordAt(record, 68) / 10) / 100);
  // No item is enabled: nothing saved, no minutes.
  EXPECT_EQ(word, 1u);
}

// The status estimates the brightness saving against the minimum level the
// user has set at the time of the request.
TEST_F(BatteryLifeRequest, TheStatusEstimatesTheBrightnessSavingFromTheLevelSetNow) {
  Start(notebook::ProfileNamed("battery_life"));
  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("battery.ac", "0", error)) << error;
  ASSERT_TRUE(emu::registry::SetDword(kModeKey, u"MinimizeDisplayBrightness", 1));
  Status();  // records the discharging battery's figures

  ASSERT_TRUE(emu::registry::SetDword(kModeKey, u"MinimizeDisplayBrightnessLevel", 0));
  const DWORD lowest = Status() >> 8;
  EXPECT_GT(lowest, 0u) << "the lowest level saves power";
  ASSERT_TRUE(emu::registry::SetDword(kModeKey, u"MinimizeDisplayBrightnessLevel", 100));
  EXPECT_LT(Status() >> 8, lowest) << "a higher minimum saves less";
}

TEST_F(BatteryLifeRequest, AModeThatCannotBeMadeFailsTheRequestAndTheNextOneTriesAgain) {
  // A mutex holds the name of one of the mode's events.
  ASSERT_TRUE(emu::kernel::CreateMutex(u"ZoltDeactivateBatteryStretchEvent"));
  Start(notebook::ProfileNamed("battery_life"));
  EXPECT_TRUE(FAILED(Send(IOCTL_ZOLT_EBL_STATUS, {}, 4).status));
  EXPECT_TRUE(FAILED(Send(IOCTL_ZOLT_EBL_SWITCH, Word(kOn), 0).status));
  EXPECT_EQ(RegistryDword(kModeKey, u"EnableTempSettings"), std::nullopt);

  ASSERT_TRUE(emu::kernel::Close(u"ZoltDeactivateBatteryStretchEvent"));
  Switch(kOn);
  EXPECT_EQ(Status() & 3, 3u);
}

TEST_F(BatteryLifeRequest, ASavedMachineLeftSwitchingIsFinishedByTheNextHost) {
  Start(notebook::ProfileNamed("battery_life"));
  Switch(kOn);
  emu::registry::SetDword(kModeKey, u"EnableTempSettings", 3);
  RestartHost();
  EXPECT_EQ(Status() & 3, 3u);
  Switch(kOff);
  EXPECT_EQ(RegistryDword(kModeKey, u"EnableTempSettings"), 0u);
  EXPECT_EQ(emu::kernel::State(u"ZoltDeactivateBatteryStretchEvent").signalled, true);
}

}  // namespace

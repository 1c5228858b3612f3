// The battery-health mode on the simulated notebook, in virtual time: what it
// writes to the registry, what it sends to the battery and what the battery
// then does as time passes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "battery/CBatteryHealthMode.h"
#include "battery/CZoltBatteryTotal.h"
#include "emu/clock.h"
#include "emu/machine.h"
#include "emu/registry.h"
#include "notebook/battery_pack.h"
#include "notebook/background_window.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"
#include "notebook/state_keys.h"
#include "platform/CZoltExtDllQkpwr.h"

namespace {

// The default notebook's battery 1 is built in, on line power, at 80 %.
constexpr char16_t kBattery1Key[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ZB-4800";
constexpr char16_t kMachineKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\DualModeBattery";
constexpr UINT kDischargeMessage = 0x8205;

struct BatterySeen {
  DWORD start = 0;
  DWORD stop = 0;
  DWORD percent = 0;
  bool forced = false;
  bool inhibited = false;
};

class BatteryHealthModeTest : public testing::Test {
 protected:
  void SetUp() override { emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0}); }

  void Install(const notebook::Profile& profile = notebook::DefaultProfile()) {
    notebook::Install(profile);
    firmware_ = std::make_unique<CZoltExtDllQkpwr>(CString(profile.installDir.c_str()));
    total_ = std::make_unique<CZoltBatteryTotal>(firmware_.get());
    total_->Update();
  }
  // For a table whose cases need a machine each.
  void FreshMachine() {
    total_.reset();
    firmware_.reset();
    emu::ResetMachine();
    SetUp();
  }
  CBatteryHealthMode Mode(int index = 1) const {
    return CBatteryHealthMode(total_.get(), index == 1 ? total_->GetBattery1() : total_->GetBattery2());
  }
  // Time passes on the batteries, and the system reads them afresh, as a request would.
  void Advance(double seconds) {
    notebook::AdvanceBatteries(seconds);
    total_->Update();
  }
  static void SetCharge(int index, DWORD percent) {
    notebook::WithBattery(index, [&](notebook::BatteryInBay& bay) {
      bay.battery.SetCharge(bay.battery.Config().fullChargeCapacity / 100 * percent);
    });
  }
  static BatterySeen Battery(int index = 1) {
    BatterySeen seen;
    notebook::WithBattery(index, [&](notebook::BatteryInBay& bay) {
      seen = {bay.battery.StartThreshold(), bay.battery.StopThreshold(), bay.battery.Percent(),
              bay.battery.ForcedDischarge(), bay.battery.ChargeInhibited()};
    });
    return seen;
  }
  static std::optional<DWORD> Value(std::u16string_view key, std::u16string_view name) {
    const auto value = emu::registry::GetValue(key, name);
    if (!value || value->data.size() != 4) return std::nullopt;
    DWORD v = 0;
    std::memcpy(&v, value->data.data(), 4);
    return v;
  }
  static std::vector<WPARAM> DischargeMessages() {
    std::vector<WPARAM> batteries;
    for (const auto& m : notebook::BackgroundWindowMessages()) {
      if (m.message == kDischargeMessage) batteries.push_back(m.wParam);
    }
    return batteries;
  }

  std::unique_ptr<CZoltExtDllQkpwr> firmware_;
  std::unique_ptr<CZoltBatteryTotal> total_;
};

TEST_F(BatteryHealthModeTest, EnterHoldsTheBandAndDischargesAFullerBatteryDownToIt) {
  Install();
  EXPECT_FALSE(Mode().IsOn());

  Mode().Enter();

  EXPECT_TRUE(Mode().IsOn());
  EXPECT_EQ(Value(kBattery1Key, u"BatteryHealth"), 7u);
  const BatterySeen entered = Battery();
  EXPECT_EQ(entered.start, 45u);
  EXPECT_EQ(entered.stop, 50u);
  EXPECT_TRUE(entered.forced);
  EXPECT_EQ(DischargeMessages(), std::vector<WPARAM>{1});
  // The thresholds are also kept as the battery's settings.
  EXPECT_EQ(Value(kBattery1Key, u"ChargeStartControl"), 1u);
  EXPECT_EQ(Value(kBattery1Key, u"ChargeStartPercentage"), 45u);
  EXPECT_EQ(Value(kBattery1Key, u"ChargeStopControl"), 1u);
  EXPECT_EQ(Value(kBattery1Key, u"ChargeStopPercentage"), 50u);

  // On line power, the forced discharge runs down to the stop threshold, and
  // the battery then neither charges nor discharges.
  Advance(1800);
  EXPECT_LT(Battery().percent, 80u);
  EXPECT_TRUE(Battery().forced);
  Advance(4 * 3600);
  EXPECT_EQ(Battery().percent, 50u);
  EXPECT_FALSE(Battery().forced);
  battery::StatusRecord status;
  ASSERT_TRUE(total_->GetBatteryStatus(1, status.Data()));
  EXPECT_EQ(status.Dword<battery::Status::kState>(), 0u);

  // Below the start threshold it charges again, and stops at 50 %.
  SetCharge(1, 40);
  Advance(60);
  ASSERT_TRUE(total_->GetBatteryStatus(1, status.Data()));
  EXPECT_EQ(status.Dword<battery::Status::kState>(), 1u);
  Advance(4 * 3600);
  EXPECT_EQ(Battery().percent, 50u);

  // A second enter sees the battery in the band: no new discharge.
  Mode().Enter();
  EXPECT_FALSE(Battery().forced);
  EXPECT_EQ(DischargeMessages().size(), 1u);
  EXPECT_EQ(Value(kBattery1Key, u"BatteryHealth"), 7u);
}

TEST_F(BatteryHealthModeTest, ExitStopsARunningDischargeClearsTheThresholdsAndMarksAutomatic) {
  Install();
  Mode().Enter();
  Advance(600);
  ASSERT_TRUE(Battery().forced);

  Mode().Exit();

  EXPECT_FALSE(Mode().IsOn());
  EXPECT_EQ(Value(kBattery1Key, u"BatteryHealth"), 1u);
  const BatterySeen left = Battery();
  EXPECT_FALSE(left.forced);
  EXPECT_EQ(left.start, 0u);
  EXPECT_EQ(left.stop, 0u);
  // Started, then stopped.
  EXPECT_EQ(DischargeMessages(), (std::vector<WPARAM>{1, 1}));
  EXPECT_EQ(Value(kBattery1Key, u"ChargeStartControl"), 0u);
  EXPECT_EQ(Value(kBattery1Key, u"ChargeStopControl"), 0u);
  // Default 7 with bit 0 set.
  EXPECT_EQ(Value(kBattery1Key, u"Automatic"), 7u);

  // Free of the thresholds, the battery charges to full.
  Advance(3 * 3600);
  EXPECT_EQ(Battery().percent, 100u);

  // Leaving again with no discharge running changes only the thresholds and "Automatic".
  ASSERT_TRUE(emu::registry::SetDword(kBattery1Key, u"Automatic", 6));
  Mode().Exit();
  EXPECT_EQ(Value(kBattery1Key, u"Automatic"), 7u);
  EXPECT_EQ(DischargeMessages().size(), 2u);
}

TEST_F(BatteryHealthModeTest, WhatHoldsBackTheDischarge) {
  // Bit 4 is set all the same: it records the mode's wish. (The gauge reset
  // of the background process is tested through the driver, whose event
  // observer belongs to the machine the host runs on.)
  struct Case {
    const char* what;
    DWORD percent;
    bool onBattery;
  };
  const Case cases[] = {
      {"at 45 %", 45, false},
      {"at 50 %", 50, false},
      // Discharging already.
      {"on battery power", 80, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshMachine();
    Install();
    SetCharge(1, c.percent);
    std::string error;
    ASSERT_TRUE(notebook::SetStateKey("battery.ac", c.onBattery ? "0" : "1", error)) << error;
    total_->Update();

    Mode().Enter();

    EXPECT_EQ(Value(kBattery1Key, u"BatteryHealth"), 7u);
    EXPECT_EQ(Battery().start, 45u);
    EXPECT_EQ(Battery().stop, 50u);
    EXPECT_FALSE(Battery().forced);
    EXPECT_TRUE(DischargeMessages().empty());
  }
}

TEST_F(BatteryHealthModeTest, AFailedDischargeStartClearsItsBitAgain) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.batteries.batteries[0].dischargeCapable = false;
  Install(profile);

  Mode().Enter();

  EXPECT_EQ(Value(kBattery1Key, u"BatteryHealth"), 3u);
  EXPECT_FALSE(Battery().forced);
  EXPECT_TRUE(DischargeMessages().empty());
}

TEST_F(BatteryHealthModeTest, TheBackgroundProcessKeepsTheStopThresholdButBothAreRecorded) {
  for (const DWORD word0 : {0x10u, 0x100000u}) {
    SCOPED_TRACE(word0);
    FreshMachine();
    Install();
    ASSERT_TRUE(notebook::SetBackgroundWindowWord(0, word0));

    Mode().Enter();
    EXPECT_EQ(Battery().start, 45u);
    EXPECT_EQ(Battery().stop, 0u);
    EXPECT_EQ(Value(kBattery1Key, u"ChargeStopPercentage"), 50u);
    EXPECT_EQ(Value(kBattery1Key, u"ChargeStartPercentage"), 45u);

    // Leaving does not touch the battery's stop threshold or inhibit either.
    notebook::WithBattery(1, [](notebook::BatteryInBay& bay) {
      bay.battery.SetStopThreshold(60);
      bay.battery.SetChargeInhibited(true);
    });
    Mode().Exit();
    EXPECT_EQ(Battery().stop, 60u);
    EXPECT_TRUE(Battery().inhibited);
    EXPECT_EQ(Battery().start, 0u);
  }
}

TEST_F(BatteryHealthModeTest, AReplaceableBatteryIsLeftAloneButItsStateIsStillRead) {
  Install(notebook::ProfileNamed("one_battery"));
  ASSERT_TRUE(emu::registry::SetDword(kBattery1Key, u"BatteryHealth", 3));

  EXPECT_TRUE(Mode().IsOn());
  Mode().Enter();
  Mode().Exit();

  EXPECT_EQ(Value(kBattery1Key, u"BatteryHealth"), 3u);
  EXPECT_FALSE(Value(kBattery1Key, u"Automatic"));
  EXPECT_EQ(Battery().start, 0u);
  EXPECT_EQ(Battery().stop, 0u);
  EXPECT_FALSE(Battery().forced);
}

TEST_F(BatteryHealthModeTest, TheBitsComeFromAUserDwordThenAMachineDwordThenTheDefault) {
  Install();
  struct Case {
    const char* what;
    std::optional<DWORD> user;
    bool userAsText;
    std::optional<DWORD> machine;
    BOOL on;
  };
  const Case cases[] = {
      {"nothing", std::nullopt, false, std::nullopt, FALSE},
      {"machine", std::nullopt, false, 2, TRUE},
      {"user hides machine", 1, false, 2, FALSE},
      // Only a REG_DWORD counts.
      {"user text", 2, true, std::nullopt, FALSE},
      {"user text, machine", 2, true, 6, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    emu::registry::DeleteKeyTree(kBattery1Key);
    emu::registry::DeleteKeyTree(kMachineKey);
    if (c.user) {
      if (c.userAsText) {
        ASSERT_TRUE(emu::registry::SetString(kBattery1Key, u"BatteryHealth", u"2"));
      } else {
        ASSERT_TRUE(emu::registry::SetDword(kBattery1Key, u"BatteryHealth", *c.user));
      }
    }
    if (c.machine) {
      ASSERT_TRUE(emu::registry::SetDword(kMachineKey, u"BatteryHealth", *c.machine));
    }
    EXPECT_EQ(Mode().IsOn(), c.on);
  }
  // A machine value of "Automatic" is what leaving the mode builds on; only the user's is written.
  emu::registry::DeleteKeyTree(kBattery1Key);
  ASSERT_TRUE(emu::registry::SetDword(kMachineKey, u"Automatic", 4));
  Mode().Exit();
  EXPECT_EQ(Value(kBattery1Key, u"Automatic"), 5u);
  EXPECT_EQ(Value(kMachineKey, u"Automatic"), 4u);
}

TEST_F(BatteryHealthModeTest, ParallelChangesOfOneValueKeepEachOthersBits) {
  // The battery cannot be force-discharged, so each enter sets bit 2 and then
  // sets and clears bit 4, while another request sets and clears bit 4 too.
  // Every read of the value is part of a change, so the registry must see each
  // read followed by its write before the next read.
  notebook::Profile profile = notebook::DefaultProfile();
  profile.batteries.batteries[0].dischargeCapable = false;
  Install(profile);
  ASSERT_TRUE(emu::registry::SetDword(kBattery1Key, u"BatteryHealth", 1));
  emu::registry::ClearCallLog();
  constexpr int kRounds = 100;
  std::thread flip([this] {
    for (int i = 0; i < kRounds; ++i) {
      Mode().SetDischargingFlag(TRUE);
      Mode().SetDischargingFlag(FALSE);
    }
  });
  for (int i = 0; i < kRounds; ++i) Mode().Enter();
  flip.join();

  bool readPending = false;
  int changes = 0;
  for (const auto& call : emu::registry::CallLog()) {
    if (call.valueName != u"BatteryHealth") continue;
    if (call.function == "RegQueryValueExW") {
      ASSERT_FALSE(readPending) << "a second read before the first read's write, after " << changes << " changes";
      readPending = true;
    } else if (call.function == "RegSetValueExW") {
      ASSERT_TRUE(readPending);
      readPending = false;
      ++changes;
    }
  }
  EXPECT_EQ(changes, 5 * kRounds);
  EXPECT_EQ(Value(kBattery1Key, u"BatteryHealth"), 3u);
}

// A battery-status request updates the records while a health get reads the
// mode: the mode's key is never built from a record being written (the race
// shows under ThreadSanitizer), and it stays the battery's own key.
TEST_F(BatteryHealthModeTest, AnUpdateBesideAHealthGetLeavesTheBatterysKey) {
  Install();
  ASSERT_TRUE(emu::registry::SetDword(kBattery1Key, u"BatteryHealth", 1 | CBatteryHealthMode::kModeOn));
  std::thread updates([this] {
    for (int i = 0; i < 200; ++i) total_->Update();
  });
  int on = 0;
  for (int i = 0; i < 200; ++i) on += Mode().IsOn() ? 1 : 0;
  updates.join();
  EXPECT_EQ(on, 200);
}

}  // namespace

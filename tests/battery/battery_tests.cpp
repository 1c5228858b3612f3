// One battery over a firmware library that answers the records a test writes.
#include <gtest/gtest.h>

#include <cstring>

#include "battery/CZoltBattery.h"
#include "emu/clock.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "emu/registry.h"
#include "notebook/background_window.h"
#include "notebook/drive_files.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"
#include "notebook/state_keys.h"
#include "scripted_firmware.h"

namespace {

using battery::Status;
using scripted_firmware::Batteries;

constexpr char16_t kUserData[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data";

class BatteryTest : public testing::Test {
 protected:
  void SetUp() override { firmware_ = scripted_firmware::Install(); }

  battery::StatusRecord& Record(int index) { return Batteries()[index].record; }
  std::unique_ptr<CZoltBattery> Make(int index) { return std::make_unique<CZoltBattery>(index, firmware_.get()); }
  static battery::StatusRecord Stored(CZoltBattery& b) {
    battery::StatusRecord copy;
    b.GetStatus(copy.Data());
    return copy;
  }

  std::unique_ptr<CZoltExtDllQkpwr> firmware_;
};

TEST_F(BatteryTest, ConditionWordGivesTheFlagsAndLosesBitsZeroAndThree) {
  struct Case {
    int index;
    DWORD word;
    DWORD flag2, flag4, flag6, flag7, flag8, flag9;
    DWORD stored;
  };
  const Case cases[] = {
      {2, 0x8F, 2, 1, 0, 0, 0, 2, 0x86},
      {1, 0x8F, 1, 1, 0, 0, 0, 1, 0x86},
      {2, 0x70, 0, 0, 2, 2, 1, 0, 0x70},
      {1, 0xF6, 1, 1, 1, 1, 1, 1, 0xF6},
      {2, 0x09, 0, 0, 0, 0, 0, 0, 0x00},
  };
  for (const Case& c : cases) {
    Record(c.index).SetDword<Status::kCondition>(c.word);
    auto b = Make(c.index);
    ASSERT_TRUE(b->Update());
    SCOPED_TRACE(testing::Message() << "battery " << c.index << " word 0x" << std::hex << c.word);
    EXPECT_EQ(b->GetConditionFlag(2), c.flag2);
    EXPECT_EQ(b->GetConditionFlag(3), 0u);
    EXPECT_EQ(b->GetConditionFlag(4), c.flag4);
    EXPECT_EQ(b->GetConditionFlag(5), 0u);
    EXPECT_EQ(b->GetConditionFlag(6), c.flag6);
    EXPECT_EQ(b->GetConditionFlag(7), c.flag7);
    EXPECT_EQ(b->GetConditionFlag(8), c.flag8);
    EXPECT_EQ(b->GetConditionFlag(9), c.flag9);
    EXPECT_EQ(Stored(*b).Dword<Status::kCondition>(), c.stored);
    EXPECT_EQ(b->GetStatusFlags(), c.stored);
  }
}

TEST_F(BatteryTest, FlagsOneAndTenAndTheErrorStateFlag) {
  Record(1).SetDword<Status::kConditionFlag1>(5);
  Record(1).SetDword<Status::kFlag10Source>(0x100);
  Record(1).SetDword<Status::kState>(static_cast<DWORD>(-1));
  Record(1).SetDword<Status::kCondition>(0x04);
  auto b = Make(1);
  ASSERT_TRUE(b->Update());
  EXPECT_EQ(b->GetConditionFlag(1), 5u);
  EXPECT_EQ(b->GetConditionFlag(10), 1u);
  EXPECT_EQ(b->GetStatusFlags(), 0x4004u);
}

TEST_F(BatteryTest, AFailedReadClearsTheFlagsAndMarksTheRecordUnread) {
  Record(1).SetDword<Status::kCondition>(0xF6);
  Record(1).SetDword<Status::kConditionFlag1>(1);
  Record(1).SetDword<Status::kConditionSelector>(7);
  auto b = Make(1);
  ASSERT_TRUE(b->Update());
  Batteries()[1].status = 4;

  EXPECT_FALSE(b->Update());

  const battery::StatusRecord stored = Stored(*b);
  EXPECT_EQ(static_cast<LONG>(stored.Dword<Status::kState>()), battery::kStateNotRead);
  EXPECT_EQ(stored.Dword<Status::kConditionSelector>(), 0u);
  EXPECT_EQ(stored.Dword<Status::kRecordSize>(), Status::kSize);
  EXPECT_EQ(stored.Dword<Status::kCondition>(), 0u);
  EXPECT_EQ(b->IsInstalled(), 0u);
  EXPECT_EQ(b->GetPresent(), 0u);
  EXPECT_EQ(b->GetConditionNumber(), -1);
  for (int flag = 1; flag <= 10; ++flag) EXPECT_EQ(b->GetConditionFlag(flag), 0u) << flag;
  EXPECT_EQ(b->GetStatusFlags(), CZoltBattery::kStatusFlagNotInstalled);
}

TEST_F(BatteryTest, AnIndexOtherThanOneOrTwoMakesNoCallsAndStaysInvalid) {
  auto b = Make(3);
  BYTE record[Status::kSize];
  EXPECT_EQ(b->GetIndex(), -1);
  EXPECT_FALSE(b->GetStatus(record));
  EXPECT_FALSE(b->Update());
  EXPECT_EQ(b->GetStatusFlags(), 0u);
  EXPECT_EQ(Batteries()[1].inhibitGets + Batteries()[2].inhibitGets, 0u);
}

TEST_F(BatteryTest, WithoutTheLibraryTheBatteryHoldsTheStoredFailureCode) {
  CZoltExtDllQkpwr missing(CString(u"C:\\Nowhere"));
  CZoltBattery b(1, &missing);
  EXPECT_EQ(b.IsInstalled(), CZoltExtDll::kMissingStatus);
  EXPECT_EQ(b.GetPresent(), 0u);
  EXPECT_FALSE(b.Update());
  EXPECT_FALSE(b.SetChargeStopThreshold(50));
  EXPECT_FALSE(b.SetForcedDischarge(TRUE));
}

TEST_F(BatteryTest, CapabilitiesNeverAskForInhibitWhenTheStopThresholdCanBeSet) {
  struct Case {
    DWORD start, stop, inhibit, discharge;
    DWORD capabilities;
    unsigned inhibitGets;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 1 | 2 | 16, 0},
      {0, 1, 1, 0, 2, 0},
      {0, 0, 1, 0, 4, 1},
      {1, 0, 0, 1, 1 | 16, 1},
      {0, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    firmware_ = scripted_firmware::Install();
    auto& script = Batteries()[1];
    script.startCapable = c.start;
    script.stopCapable = c.stop;
    script.inhibitCapable = c.inhibit;
    script.dischargeCapable = c.discharge;
    auto b = Make(1);
    EXPECT_EQ(b->GetCapabilities(), c.capabilities) << c.start << c.stop << c.inhibit << c.discharge;
    EXPECT_EQ(script.inhibitGets, c.inhibitGets);
  }
}

TEST_F(BatteryTest, TimeValuesInHalfSteps) {
  struct Case {
    DWORD minutes;       // +52
    DWORD percent;       // +36
    DWORD timeValid;     // +48
    DWORD fullCharge;    // +100, of a design capacity of 1000
    bool first;
    double firstValue;
    bool second;
    double secondValue;
  };
  const Case cases[] = {
      {90, 50, 1, 500, true, 3.0, true, 6.0},    // x = 3.05
      {90, 50, 1, 1000, true, 3.0, true, 3.5},   // the second equals the first: a half step more
      {100, 40, 1, 800, true, 4.0, true, 5.0},   // x = 4.2167; 4 / 0.8 = 5
      {70, 30, 1, 1000, true, 3.5, true, 4.0},   // x = 3.9389
      {90, 0, 1, 500, false, 0, false, 0},       // no charge percentage: no time, and no division by zero
      {0, 50, 1, 500, false, 0, false, 0},
      {90, 50, 0, 500, true, 3.0, false, 0},
      {90, 50, 1, 0, false, 0, false, 0},        // a capacity percent of 0
  };
  for (const Case& c : cases) {
    firmware_ = scripted_firmware::Install();
    battery::StatusRecord& r = Record(1);
    r.SetDword<Status::kTime>(c.minutes);
    r.SetDword<Status::kPercent>(c.percent);
    r.SetDword<Status::kTimeValid>(c.timeValid);
    r.SetDword<Status::kFullChargeValid>(1);
    r.SetDword<Status::kFullCharge>(c.fullCharge);
    r.SetDword<Status::kDesignValid>(1);
    r.SetDword<Status::kDesign>(1000);
    auto b = Make(1);
    ASSERT_TRUE(b->Update());
    SCOPED_TRACE(testing::Message() << c.minutes << " min at " << c.percent << " %, capacity " << c.fullCharge);
    double value = -1;
    ASSERT_EQ(b->GetTimeValue(&value) != FALSE, c.first);
    if (c.first) {
      EXPECT_DOUBLE_EQ(value, c.firstValue);
    }
    value = -1;
    ASSERT_EQ(b->GetScaledTimeValue(&value) != FALSE, c.second);
    if (c.second) {
      EXPECT_DOUBLE_EQ(value, c.secondValue);
    }
  }
}

TEST_F(BatteryTest, WattageFromVoltageAndCurrent) {
  struct Case {
    DWORD voltageValid, voltage, currentValid;
    LONG current;
    bool answer;
    DWORD wattage;
  };
  const Case cases[] = {
      {1, 11100, 1, -1800, true, 19980},
      {1, 11100, 1, 1800, true, 19980},
      {1, 11100, 1, 0, false, 0},
      {0, 11100, 1, -1800, false, 0},
      {1, 11100, 0, -1800, false, 0},
      {1, 9, 1, 5000, false, 0},  // voltage / 10 is 0
  };
  for (const Case& c : cases) {
    battery::StatusRecord& r = Record(1);
    r.SetDword<Status::kVoltageValid>(c.voltageValid);
    r.SetDword<Status::kVoltage>(c.voltage);
    r.SetDword<Status::kCurrentValid>(c.currentValid);
    r.SetDword<Status::kCurrent>(static_cast<DWORD>(c.current));
    auto b = Make(1);
    ASSERT_TRUE(b->Update());
    DWORD wattage = 7;
    EXPECT_EQ(b->GetWattage(&wattage) != FALSE, c.answer) << c.voltage << " " << c.current;
    if (c.answer) {
      EXPECT_EQ(wattage, c.wattage);
    }
  }
}

TEST_F(BatteryTest, TimesAreFormattedWithTheirFirstDecimalDigit) {
  constexpr UINT kText = 1040;
  emu::loader::RegisterComponent({.match = u"C:\\Scripted\\texts.dll", .strings = {{kText, u"%d.%d h, %d.%d h new"}}});
  notebook::PutFile(u"C:\\Scripted\\texts.dll", "texts\n");
  HMODULE texts = LoadLibraryW(u"C:\\Scripted\\texts.dll");
  ASSERT_NE(texts, nullptr);
  AfxSetResourceHandle(texts);
  struct Case {
    DWORD timeValid, fullCharge;
    const char16_t* text;
  };
  const Case cases[] = {
      {1, 500, u"3.0 h, 6.0 h new"},
      {1, 1000, u"3.0 h, 3.5 h new"},
      {0, 500, u""},
  };
  for (const Case& c : cases) {
    battery::StatusRecord& r = Record(1);
    r.SetDword<Status::kTime>(90);
    r.SetDword<Status::kPercent>(50);
    r.SetDword<Status::kTimeValid>(c.timeValid);
    r.SetDword<Status::kFullChargeValid>(1);
    r.SetDword<Status::kFullCharge>(c.fullCharge);
    r.SetDword<Status::kDesignValid>(1);
    r.SetDword<Status::kDesign>(1000);
    auto b = Make(1);
    ASSERT_TRUE(b->Update());
    EXPECT_EQ(std::u16string(b->FormatTimes(kText).GetString()), std::u16string(c.text));
  }
  AfxSetResourceHandle(nullptr);
  FreeLibrary(texts);
}

class BatteryThresholdTest : public BatteryTest {
 protected:
  void SetUp() override {
    BatteryTest::SetUp();
    notebook::InstallBackgroundWindow(notebook::BackgroundWindowConfig{});
  }
  // A charging battery that can set both thresholds, with a charge time of 120.
  std::unique_ptr<CZoltBattery> Charging(int index) {
    auto& script = Batteries()[index];
    script.startCapable = 1;
    script.stopCapable = 1;
    script.record.SetDword<Status::kState>(battery::kStateCharging);
    script.record.SetDword<Status::kChargeTimeValid>(1);
    script.record.SetDword<Status::kChargeTime>(120);
    return Make(index);
  }
};

TEST_F(BatteryThresholdTest, TheStopThresholdScalesTheChargeTimeUnlessTheWindowHoldsItBack) {
  ASSERT_TRUE(emu::registry::SetDword(kUserData, u"ChargeStopControl", 1));
  ASSERT_TRUE(emu::registry::SetDword(kUserData, u"ChargeStopPercentage", 80));
  struct Case {
    int index;
    DWORD word0;
    DWORD chargeTime;
  };
  const Case cases[] = {
      {2, 0, 96},
      {2, 0x100000, 120},
      {2, 0x10, 96},  // battery 1's bit
      {1, 0x10, 120},
      {1, 0x100000, 96},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(notebook::SetBackgroundWindowWord(0, c.word0));
    auto b = Charging(c.index);
    ASSERT_TRUE(b->Update());
    EXPECT_EQ(b->GetStopThreshold(), 80u);
    EXPECT_EQ(Stored(*b).Dword<Status::kChargeTime>(), c.chargeTime) << c.index << " " << std::hex << c.word0;
  }
}

TEST_F(BatteryThresholdTest, SettingsComeFromTheUserThenTheMachineAndAControlOfZeroIsOff) {
  struct Case {
    const char16_t* key;
    DWORD control, percentage;
    DWORD threshold;
  };
  const Case cases[] = {
      {kUserData, 1, 60, 60},
      {kUserData, 0, 60, 0},
      {u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data", 1, 45, 45},
  };
  for (const Case& c : cases) {
    emu::ResetMachine();
    firmware_ = scripted_firmware::Install();
    ASSERT_TRUE(emu::registry::SetDword(c.key, u"ChargeStartControl", c.control));
    ASSERT_TRUE(emu::registry::SetDword(c.key, u"ChargeStartPercentage", c.percentage));
    auto b = Charging(1);
    ASSERT_TRUE(b->Update());
    EXPECT_EQ(b->GetStartThreshold(), c.threshold);
  }
}

TEST_F(BatteryThresholdTest, ThresholdsAreKeptUnderTheBatterysIdentifier) {
  struct Case {
    const char* identifier;
    const char16_t* key;
  };
  const Case cases[] = {
      {"ZB-4800", u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ZB-4800"},
      // An identifier with a separator would name another key: it names none.
      {"..\\Setup", kUserData},
  };
  for (const Case& c : cases) {
    emu::ResetMachine();
    firmware_ = scripted_firmware::Install();
    battery::StatusRecord& r = Record(1);
    r.SetDword<Status::kIdentifierValid>(1);
    std::memcpy(r.Data() + Status::kIdentifier, c.identifier, std::strlen(c.identifier) + 1);
    auto b = Charging(1);
    ASSERT_TRUE(b->Update());

    ASSERT_TRUE(b->WriteThresholdSetting(CZoltBattery::kStopThreshold, 70));
    EXPECT_EQ(emu::registry::GetValue(c.key, u"ChargeStopControl")->data, (std::vector<BYTE>{1, 0, 0, 0}));
    EXPECT_EQ(emu::registry::GetValue(c.key, u"ChargeStopPercentage")->data, (std::vector<BYTE>{70, 0, 0, 0}));
    // A percentage of 0 switches off and leaves the percentage.
    ASSERT_TRUE(b->WriteThresholdSetting(CZoltBattery::kStopThreshold, 0));
    EXPECT_EQ(emu::registry::GetValue(c.key, u"ChargeStopControl")->data, (std::vector<BYTE>{0, 0, 0, 0}));
    EXPECT_EQ(emu::registry::GetValue(c.key, u"ChargeStopPercentage")->data, (std::vector<BYTE>{70, 0, 0, 0}));
  }
}

TEST_F(BatteryTest, TheDatePassesSixMonthsAndItsYearsLater) {
  struct Case {
    const char* date;
    DWORD years;
    SYSTEMTIME now;  // UTC; local time is an hour ahead in March
    bool passed;
  };
  const Case cases[] = {
      {"2012-09-15", 1, {2014, 3, 6, 14, 12, 0, 0, 0}, false},
      {"2012-09-15", 1, {2014, 3, 6, 15, 12, 0, 0, 0}, true},
      {"2012-09-15", 0, {2013, 3, 5, 15, 12, 0, 0, 0}, true},
      {"2012-09-15", 2, {2014, 3, 6, 15, 12, 0, 0, 0}, false},
      {"2012-09-32", 0, {2030, 1, 2, 1, 0, 0, 0, 0}, false},
      {"1960-01-01", 0, {2030, 1, 2, 1, 0, 0, 0, 0}, false},
      {"2012-08-31", 0, {2030, 1, 2, 1, 0, 0, 0, 0}, false},  // 31 February 2013 is no date
      {"2012-08-28", 0, {2030, 1, 2, 1, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    emu::clock::UseVirtualTime(c.now);
    battery::StatusRecord& r = Record(1);
    r.SetDword<Status::kDateValid>(1);
    std::memset(r.Data() + Status::kDate, 0, Status::kDateEnd - Status::kDate);
    std::memcpy(r.Data() + Status::kDate, c.date, std::strlen(c.date));
    r.SetDword<Status::kDateYears>(c.years << 12);
    auto b = Make(1);
    ASSERT_TRUE(b->Update());
    EXPECT_EQ(b->IsDatePassed() != FALSE, c.passed) << c.date << " + " << c.years;
  }
}

}  // namespace

namespace {

std::string KeyValue(const std::string& key) {
  for (const notebook::StateKey& k : notebook::StateKeys()) {
    if (k.key == key) return k.get();
  }
  return "missing";
}

// The charge-control calls reach the notebook's battery.
TEST(BatteryChargeControl, SetsReachTheBatteryAndRefusalsAnswerFalse) {
  notebook::Profile profile = notebook::ProfileNamed("two_batteries");
  profile.batteries.batteries[1].inhibitCapable = true;
  profile.batteries.batteries[1].stopThresholdCapable = false;
  profile.batteries.batteries[1].dischargeCapable = false;
  notebook::Install(profile);
  CZoltExtDllQkpwr firmware(CString(profile.installDir));
  CZoltBattery first(1, &firmware);
  CZoltBattery second(2, &firmware);
  EXPECT_EQ(first.GetCapabilities(), 1u | 2u | 16u);
  EXPECT_EQ(second.GetCapabilities(), 1u | 4u);

  EXPECT_TRUE(first.SetChargeStopThreshold(60));
  EXPECT_TRUE(first.SetChargeStartThreshold(40));
  EXPECT_TRUE(first.SetForcedDischarge(TRUE));
  EXPECT_EQ(KeyValue("battery1.stop_threshold"), "60");
  EXPECT_EQ(KeyValue("battery1.start_threshold"), "40");
  EXPECT_EQ(KeyValue("battery1.discharge"), "1");
  ASSERT_TRUE(first.Update());
  EXPECT_EQ(first.GetDischargeState(), 1u);
  EXPECT_TRUE(first.SetForcedDischarge(FALSE));
  EXPECT_EQ(KeyValue("battery1.discharge"), "0");
  EXPECT_FALSE(first.ClearInhibitCharge());  // no inhibit capability

  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("battery2.inhibit", "1", error));
  EXPECT_TRUE(second.ClearInhibitCharge());
  EXPECT_EQ(KeyValue("battery2.inhibit"), "0");
  EXPECT_FALSE(second.SetChargeStopThreshold(60));
  EXPECT_FALSE(second.SetForcedDischarge(TRUE));
}

}  // namespace

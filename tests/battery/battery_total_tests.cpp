// Both batteries merged into the combined record.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "battery/CZoltBatteryTotal.h"
#include "emu/registry.h"
#include "scripted_firmware.h"

namespace {

using battery::Status;
using scripted_firmware::Batteries;

// What a test sets of one battery's record; a state of -3 means "not installed".
struct Side {
  LONG state = 0;
  DWORD delivering = 0;
  // The percentage and both capacities start out valid with a value of 0, and the two times start
  // out invalid, so a case that names no times has none to merge.
  DWORD percentValid = 1, percent = 0;
  DWORD remainingValid = 1, remaining = 0;
  DWORD fullValid = 1, full = 0;
  DWORD timeValid = 0, time = 0;
  DWORD chargeTimeValid = 0, chargeTime = 0;
  DWORD orFlag = 0, level = 0;
};
constexpr LONG kAbsent = -3;

// Has to run after Install, which resets both batteries, and before the Update that is to see the
// values.
void Script(int index, const Side& s) {
  scripted_firmware::Battery& b = Batteries()[index];
  // An absent battery fails both queries: the installed call answers 0 and the status call answers
  // 1, which copies no record. The other fields of the Side are ignored.
  if (s.state == kAbsent) {
    b.installed = 0;
    b.status = 1;
    return;
  }
  battery::StatusRecord& r = b.record;
  // Negative states wrap in the DWORD field: -1 is stored as 0xFFFFFFFF and becomes -1 again
  // through the cast to LONG when it is read.
  r.SetDword<Status::kState>(static_cast<DWORD>(s.state));
  r.SetDword<Status::kDelivering>(s.delivering);
  r.SetDword<Status::kPercentValid>(s.percentValid);
  r.SetDword<Status::kPercent>(s.percent);
  r.SetDword<Status::kRemainingValid>(s.remainingValid);
  r.SetDword<Status::kRemaining>(s.remaining);
  r.SetDword<Status::kFullChargeValid>(s.fullValid);
  r.SetDword<Status::kFullCharge>(s.full);
  r.SetDword<Status::kTimeValid>(s.timeValid);
  r.SetDword<Status::kTime>(s.time);
  r.SetDword<Status::kChargeTimeValid>(s.chargeTimeValid);
  r.SetDword<Status::kChargeTime>(s.chargeTime);
  r.SetDword<Status::kOrFlag>(s.orFlag);
  r.SetDword<Status::kWarningLevel>(s.level);
  // A mark of the battery the record came from.
  r.SetDword<Status::kVoltage>(static_cast<DWORD>(index * 1000));
}

class BatteryTotalTest : public testing::Test {
 protected:
  void SetUp() override { firmware_ = scripted_firmware::Install(); }
  std::unique_ptr<CZoltBatteryTotal> Make() { return std::make_unique<CZoltBatteryTotal>(firmware_.get()); }
  static battery::StatusRecord Copy(CZoltBatteryTotal& total, int index) {
    battery::StatusRecord copy;
    EXPECT_TRUE(total.GetBatteryStatus(index, copy.Data()));
    return copy;
  }
  std::unique_ptr<CZoltExtDllQkpwr> firmware_;
};

TEST_F(BatteryTotalTest, MergeOfTwoBatteries) {
  struct Case {
    const char* name;
    Side one, two;
    // Rows with equal states start from battery 1. In the rows that start from battery 2, its
    // state is the larger one, such as 1 against 0 or -1 against -2.
    DWORD source;  // the battery the combined record started from
    LONG state;
    // For activity, the rows expect 1 when both batteries charge with valid charge times, 2 when
    // battery 1 delivers, 3 when battery 2 delivers or is the one charging, and 0 otherwise. Two
    // charging batteries without valid charge times, as in the row about 99, thus give 0.
    DWORD percentValid, percent, remaining, full, time, chargeTime, activity, orFlag, level;
  };
  // Valid capacities are summed before the percentage is taken: 3000 of 8000 is 37.5 and becomes
  // 38, but 8950 of 9000 is 99.4 and stays 99. Two batteries at 100 give 100 although 8000 of 9000
  // would be 89. A full-charge sum of 0 cannot be divided by, so the 40 of battery 1 stays in the
  // field and is marked invalid. Without capacities, 50 and 71 average to 60, dropping the half.
  const Case cases[] = {
      {"idle and charging start from the charging one",
       {.state = 0, .percent = 50, .remaining = 2000, .full = 4000},
       {.state = 1, .percent = 25, .remaining = 1000, .full = 4000, .chargeTimeValid = 1, .chargeTime = 40},
       2, 1, 1, 38, 3000, 8000, 0, 40, 3, 0, 0},
      {"a quotient with a remainder rounds up",
       {.state = 2, .percent = 100, .remaining = 5000, .full = 4500},
       {.state = 2, .percent = 0, .remaining = 0, .full = 4500},
       1, 2, 1, 56, 5000, 9000, 0, 0, 0, 0, 0},
      {"a quotient of 99 with a remainder stays 99",
       {.state = 1, .percent = 99, .remaining = 4460, .full = 4500},
       {.state = 1, .percent = 99, .remaining = 4490, .full = 4500},
       1, 1, 1, 99, 8950, 9000, 0, 0, 0, 0, 0},
      {"both at 100 give 100 whatever the capacities say",
       {.state = 0, .percent = 100, .remaining = 4000, .full = 4500},
       {.state = 0, .percent = 100, .remaining = 4000, .full = 4500},
       1, 0, 1, 100, 8000, 9000, 0, 0, 0, 0, 0},
      {"no full-charge capacity leaves no percentage",
       {.state = 0, .percent = 40, .remaining = 0, .full = 0},
       {.state = 0, .percent = 60, .remaining = 0, .full = 0},
       1, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0},
      {"without capacities the percentages are averaged",
       {.state = 0, .percent = 50, .remainingValid = 0, .fullValid = 0},
       {.state = 0, .percent = 71, .remainingValid = 0, .fullValid = 0},
       1, 0, 1, 60, 0, 0, 0, 0, 0, 0, 0},
      {"only the second's percentage is valid",
       {.state = 0, .percentValid = 0, .percent = 50, .remainingValid = 0, .fullValid = 0},
       {.state = 0, .percent = 71, .remainingValid = 0, .fullValid = 0},
       1, 0, 1, 71, 0, 0, 0, 0, 0, 0, 0},
      {"the battery that powers the notebook gives the time",
       {.state = 2, .delivering = 1, .percent = 50, .remaining = 2000, .full = 4000, .timeValid = 1, .time = 100},
       {.state = 2, .percent = 50, .remaining = 2000, .full = 4000, .timeValid = 1, .time = 70},
       1, 2, 1, 50, 4000, 8000, 100, 0, 2, 0, 0},
      {"the second one powers the notebook",
       {.state = 0, .percent = 50, .remaining = 2000, .full = 4000, .timeValid = 1, .time = 100},
       {.state = 2, .delivering = 1, .percent = 50, .remaining = 2000, .full = 4000, .timeValid = 1, .time = 70},
       2, 2, 1, 50, 4000, 8000, 70, 0, 3, 0, 0},
      {"both charging: both times add",
       {.state = 1, .percent = 50, .remaining = 2000, .full = 4000, .chargeTimeValid = 1, .chargeTime = 30},
       {.state = 1, .percent = 50, .remaining = 2000, .full = 4000, .chargeTimeValid = 1, .chargeTime = 20},
       1, 1, 1, 50, 4000, 8000, 0, 50, 1, 0, 0},
      {"an error beats an unread state; the flag is ORed and the larger level kept",
       {.state = -2, .percent = 0, .remaining = 0, .full = 4000, .orFlag = 0, .level = 10},
       {.state = -1, .percent = 0, .remaining = 0, .full = 4000, .orFlag = 7, .level = 20},
       2, -1, 1, 0, 0, 8000, 0, 0, 0, 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new install per row clears the records of the row before. The earlier total is already
    // destroyed when its firmware wrapper is replaced here.
    firmware_ = scripted_firmware::Install();
    Script(1, c.one);
    Script(2, c.two);
    auto total = Make();
    ASSERT_TRUE(total->Update());
    const battery::StatusRecord r = Copy(*total, 0);
    EXPECT_EQ(total->GetRecordSource(), c.source);
    EXPECT_EQ(r.Dword<Status::kVoltage>(), c.source * 1000);
    EXPECT_EQ(static_cast<LONG>(r.Dword<Status::kState>()), c.state);
    EXPECT_EQ(r.Dword<Status::kPercentValid>(), c.percentValid);
    EXPECT_EQ(r.Dword<Status::kPercent>(), c.percent);
    EXPECT_EQ(r.Dword<Status::kRemaining>(), c.remaining);
    EXPECT_EQ(r.Dword<Status::kFullCharge>(), c.full);
    // The time is taken from the delivering battery and not summed: of 100 and 70, battery 1 gives
    // 100 and battery 2 gives 70. Charge times do add when both charge, 30 and 20 making 50.
    EXPECT_EQ(r.Dword<Status::kTime>(), c.time);
    EXPECT_EQ(r.Dword<Status::kChargeTime>(), c.chargeTime);
    EXPECT_EQ(total->GetActivity(), c.activity);
    // Combined as a truth value and not bit by bit: 0 and 7 give 1.
    EXPECT_EQ(r.Dword<Status::kOrFlag>(), c.orFlag);
    EXPECT_EQ(r.Dword<Status::kWarningLevel>(), c.level);
    EXPECT_EQ(total->GetPresent(), 2u);
  }
}

TEST_F(BatteryTotalTest, TheTimeOfTheIdleBatteryIsClearedInItsOwnRecordToo) {
  Script(1, {.state = 2, .delivering = 1, .percent = 50, .remaining = 2000, .full = 4000, .timeValid = 1, .time = 100});
  Script(2, {.state = 2, .percent = 50, .remaining = 2000, .full = 4000, .timeValid = 1, .time = 70});
  auto total = Make();
  ASSERT_TRUE(total->Update());
  // The script marked this time as valid, so the 0 shows that the merge changes the object's own
  // record of battery 2. Whoever reads that battery directly sees no time while battery 1 powers
  // the notebook.
  EXPECT_EQ(Copy(*total, 2).Dword<Status::kTimeValid>(), 0u);
  EXPECT_EQ(Copy(*total, 1).Dword<Status::kTimeValid>(), 1u);
  EXPECT_EQ(Copy(*total, 0).Dword<Status::kTimeValid>(), 1u);
}

TEST_F(BatteryTotalTest, OneBatteryAloneIsTheCombinedRecordUnchanged) {
  struct Case {
    Side one, two;
    int alone;
  };
  const Case cases[] = {
      {{.state = 2, .delivering = 1, .percent = 37, .remaining = 1500, .full = 4000, .timeValid = 1, .time = 70},
       {.state = kAbsent},
       1},
      {{.state = kAbsent}, {.state = 1, .percent = 20, .remaining = 800, .full = 4000}, 2},
  };
  for (const Case& c : cases) {
    firmware_ = scripted_firmware::Install();
    Script(1, c.one);
    Script(2, c.two);
    Batteries()[c.alone].record.SetDword<Status::kCondition>(0x02);
    auto total = Make();
    ASSERT_TRUE(total->Update());
    const battery::StatusRecord combined = Copy(*total, 0);
    const battery::StatusRecord own = Copy(*total, c.alone);
    // Comparing all bytes shows that nothing is recalculated for a single battery: 1500 of 4000 is
    // 37.5, which the merge would round to 38, yet the record keeps its 37.
    EXPECT_EQ(std::memcmp(combined.Data(), own.Data(), Status::kSize), 0) << c.alone;
    EXPECT_EQ(total->GetRecordSource(), static_cast<DWORD>(c.alone));
    EXPECT_EQ(total->GetPresent(), 1u);
    // The combined flags tell which battery is worn: flag 4 battery 1, flag 3 battery 2.
    EXPECT_EQ(total->GetConditionFlag(c.alone == 1 ? 4 : 3), 1u);
    EXPECT_EQ(total->GetConditionFlag(c.alone == 1 ? 3 : 4), 0u);
  }
}

TEST_F(BatteryTotalTest, NoBatteryReadableLeavesAnUnreadCombinedRecord) {
  Script(1, {.state = kAbsent});
  Script(2, {.state = kAbsent});
  auto total = Make();
  // Update fails when neither battery answers, but index 0 can still be copied and holds a defined
  // state instead of leftovers.
  EXPECT_FALSE(total->Update());
  const battery::StatusRecord r = Copy(*total, 0);
  EXPECT_EQ(static_cast<LONG>(r.Dword<Status::kState>()), battery::kStateNotRead);
  EXPECT_EQ(r.Dword<Status::kPercentValid>(), 0u);
  EXPECT_EQ(total->IsInstalled(), 0u);
  EXPECT_EQ(total->GetPresent(), 0u);
  EXPECT_EQ(total->GetStatusFlags(), (CZoltBattery::kStatusFlagNotInstalled << 16) | CZoltBattery::kStatusFlagNotInstalled);
}

TEST_F(BatteryTotalTest, ARecordOfAnotherIndexIsNotWritten) {
  auto total = Make();
  std::vector<BYTE> out(Status::kSize, 0xAB);
  EXPECT_FALSE(total->GetBatteryStatus(3, out.data()));
  EXPECT_FALSE(total->GetBatteryStatus(-1, out.data()));
  // Index 0 is the combined record for the status call but is refused by the extended one. The
  // 0xAB fill would reveal a byte written despite a refusal.
  EXPECT_FALSE(total->GetBatteryExtInfo(0, out.data()));
  EXPECT_EQ(out, std::vector<BYTE>(Status::kSize, 0xAB));
}

TEST_F(BatteryTotalTest, FirmwareUpdateValuesAreTakenOnlyAsFourByteDwords) {
  constexpr char16_t kData[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data";
  ASSERT_TRUE(emu::registry::SetDword(kData, u"FirmwareUpdateAutoInterval", 7));
  ASSERT_TRUE(emu::registry::SetDword(kData, u"FirmwareUpdateAutoCheck", 0x100));  // low byte 0
  // These four bytes would read as 1 if the type were ignored, so the 0 expected below proves the
  // type check.
  ASSERT_TRUE(emu::registry::SetValue(kData, u"FirmwareUpdateDisabled", 3 /* REG_BINARY */, {1, 0, 0, 0}));
  Script(1, {.state = 0, .percent = 50, .remaining = 2000, .full = 4000});
  auto total = Make();
  EXPECT_EQ(total->GetFirmwareUpdateAutoInterval(), 7u);
  ASSERT_TRUE(total->Update());
  EXPECT_EQ(total->GetFirmwareUpdateAutoCheck(), 0u);
  EXPECT_EQ(total->GetFirmwareUpdateDisabled(), 0u);
  ASSERT_TRUE(emu::registry::SetDword(kData, u"FirmwareUpdateAutoCheck", 1));
  // A stored 2 comes back as 1, so the getter yields a truth value. The same object picks up the
  // change at its next Update.
  ASSERT_TRUE(emu::registry::SetDword(kData, u"FirmwareUpdateDisabled", 2));
  ASSERT_TRUE(total->Update());
  EXPECT_EQ(total->GetFirmwareUpdateAutoCheck(), 1u);
  EXPECT_EQ(total->GetFirmwareUpdateDisabled(), 1u);
}

// Copies taken while updates run are whole records of one update or another.
TEST_F(BatteryTotalTest, CopiesUnderParallelUpdatesAreWholeRecords) {
  Script(1, {.state = 1, .percent = 50, .remaining = 2000, .full = 4000});
  Script(2, {.state = kAbsent});
  auto total = Make();
  ASSERT_TRUE(total->Update());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The loop changes t while threads run, so it is captured by value. The total is captured by
    // reference and must outlive the threads, which the joins below ensure.
    threads.emplace_back([&total, t] {
      for (int i = 0; i < 200; ++i) {
        if (t % 2 == 0) {
          total->Update();
        } else {
          battery::StatusRecord copy;
          total->GetBatteryStatus(i % 3, copy.Data());
          // Holds for battery 2 as well, although the firmware answers status 1 for it and copies
          // no record. The size must therefore be in place even in the record of a battery that
          // was not read.
          EXPECT_EQ(copy.Dword<Status::kRecordSize>(), Status::kSize);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

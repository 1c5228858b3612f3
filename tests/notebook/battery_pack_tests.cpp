// The notebook's batteries as the firmware library reports them while
// virtual time passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "emu/clock.h"
#include "emu/kernel.h"
#include "emu/machine.h"
#include "notebook/battery_pack.h"
#include "notebook/firmware_library.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

using notebook::BatteryPackConfig;
using Bytes = std::vector<BYTE>;

// Copies the bytes instead of casting the pointer, so the offset needs no alignment. It does no
// range check: offset plus 4 must lie within the record.
DWORD Field(const Bytes& b, size_t offset) {
  DWORD v;
  std::memcpy(&v, b.data() + offset, sizeof(v));
  return v;
}
void PutField(Bytes& b, size_t offset, DWORD v) { std::memcpy(b.data() + offset, &v, sizeof(v)); }

// The third number is the day of the week, counted from Sunday as 0; the fourth is the day of the
// month.
constexpr SYSTEMTIME kStart{2026, 12, 4, 31, 9, 0, 0, 0};
// In milliseconds, the unit of emu::clock::Advance.
constexpr ULONGLONG kHour = 3600 * 1000;

class Batteries : public testing::Test {
 protected:
  // Installs the notebook first and then loads the library from that profile's own directory.
  // Export, and with it the other helpers that call the library, needs the module_ set here.
  void Install(const notebook::Profile& profile) {
    notebook::Install(profile);
    module_ = LoadLibraryW(notebook::FirmwareLibraryPath(profile.installDir).c_str());
    ASSERT_NE(module_, nullptr);
  }
  void Install(const BatteryPackConfig& batteries) {
    notebook::Profile profile;
    profile.batteries = batteries;
    Install(profile);
  }
  template <class Fn>
  Fn Export(const char* name) {
    return ProcAs<Fn>(GetProcAddress(module_, name));
  }
  struct Read {
    DWORD status;
    Bytes record;
    Bytes extended;
  };
  // Both records must carry their own size in their first four bytes before the call, 309 and 100,
  // or the library refuses them. Each call starts from zeroed records, so a refused read shows
  // zeros and nothing from an earlier one.
  Read Status(DWORD index) {
    Read r{0, Bytes(309), Bytes(100)};
    PutField(r.record, 0, 309);
    PutField(r.extended, 0, 100);
    r.status = Export<DWORD (*)(DWORD, BYTE*, BYTE*)>("SM_GetSmartBatteryStatusEx")(index, r.record.data(),
                                                                                   r.extended.data());
    return r;
  }
  // Offset 44 holds the charge in mWh. It is read anew on each call, so it follows the virtual
  // clock.
  DWORD Charge(DWORD index) { return Field(Status(index).record, 44); }
  // 0 is idle, 1 charging and 2 discharging.
  LONG State(DWORD index) { return static_cast<LONG>(Field(Status(index).record, 8)); }
  // The record goes both ways: the Get exports fill it and the Set exports read it.
  DWORD Control(const char* name, DWORD index, Bytes& record) {
    return Export<DWORD (*)(DWORD, BYTE*)>(name)(index, record.data());
  }
  static void Set(const std::string& key, const std::string& value) {
    std::string error;
    // A failed ASSERT leaves this helper only; the calling test runs on, marked as failed.
    ASSERT_TRUE(notebook::SetStateKey(key, value, error)) << error;
  }

  HMODULE module_ = nullptr;
};

TEST_F(Batteries, RecordsOfTheDefaultNotebook) {
  Install(notebook::DefaultProfile());
  const Read one = Status(1);
  ASSERT_EQ(one.status, 0u);
  EXPECT_EQ(Field(one.record, 0), 309u);
  EXPECT_EQ(Field(one.record, 8), 1u);  // charging on line power
  // The percentage follows from the two fields below: 36800 of 46000 is 80 %.
  EXPECT_EQ(Field(one.record, 36), 80u);
  EXPECT_EQ(Field(one.record, 44), 36800u);
  EXPECT_EQ(Field(one.record, 100), 46000u);
  EXPECT_EQ(Field(one.record, 108), 48000u);
  EXPECT_EQ(Field(one.record, 56), 1u);
  // 46000 - 36800 leaves 9200 mWh; at 30 W that takes 18.4 minutes, cut to 18.
  EXPECT_EQ(Field(one.record, 60), 18u);  // 9200 mWh at 30 W
  EXPECT_EQ(Field(one.record, 48), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(one.record.data() + 226)), "ZB-4800");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(one.record.data() + 257)), "2026-03-15");
  EXPECT_EQ(one.extended[6], 1);  // built in
  EXPECT_EQ(Export<DWORD (*)(DWORD)>("SM_IsSmartBatteryInstalled")(1), 1u);
  EXPECT_EQ(Export<DWORD (*)(DWORD)>("SM_IsSmartBatteryInstalled")(2), 0u);
}

TEST_F(Batteries, RefusedReads) {
  Install(notebook::DefaultProfile());
  EXPECT_EQ(Status(2).status, notebook::kFirmwareNotSupported);  // empty bay
  EXPECT_EQ(Status(3).status, notebook::kFirmwareNotSupported);
  Read wrongSize{0, Bytes(309), Bytes(100)};
  // One byte short of the 309 expected. The state field must then stay 0, which shows that a
  // refused call fills in nothing.
  PutField(wrongSize.record, 0, 308);
  PutField(wrongSize.extended, 0, 100);
  EXPECT_EQ(Export<DWORD (*)(DWORD, BYTE*, BYTE*)>("SM_GetSmartBatteryStatusEx")(1, wrongSize.record.data(),
                                                                                 wrongSize.extended.data()),
            notebook::kFirmwareBadValue);
  EXPECT_EQ(Field(wrongSize.record, 8), 0u);
  Bytes record(32);
  // Thresholds are percentages at offset 8, so 101 is the first value out of range.
  PutField(record, 8, 101);
  EXPECT_EQ(Control("SM_SetChargeStopCapacityThreshold", 1, record), notebook::kFirmwareBadValue);
  EXPECT_EQ(Control("SM_SetInhibitChargeStatus", 1, record), notebook::kFirmwareNotSupported);  // not capable
  EXPECT_EQ(Control("SM_GetDischargeStatus", 2, record), notebook::kFirmwareNotSupported);
}

TEST_F(Batteries, OnBatteryPowerTheFirstEmptiesThenTheSecondTakesOver) {
  emu::clock::UseVirtualTime(kStart);
  BatteryPackConfig pack;
  pack.linePower = false;
  pack.batteries[0].charge = 12000;  // an hour at 12 W
  // The second bay is empty by default and must be given a battery before the pack is installed.
  pack.batteries[1] = notebook::BatteryConfig{};
  pack.batteries[1].charge = 24000;
  Install(pack);
  EXPECT_EQ(State(1), 2);
  EXPECT_EQ(Field(Status(1).record, 16), 1u);
  EXPECT_EQ(Field(Status(1).record, 52), 60u);
  // This field is signed and negative while the battery gives power, so it needs the cast.
  EXPECT_EQ(static_cast<LONG>(Field(Status(1).record, 76)), -1081);
  // Only one battery runs at a time; the second waits at 0 while the first discharges.
  EXPECT_EQ(State(2), 0);

  emu::clock::Advance(kHour / 2);
  EXPECT_EQ(Charge(1), 6000u);
  EXPECT_EQ(Charge(2), 24000u);

  // The first battery's last 6000 mWh cover half of this hour. The second gives the other 6000 and
  // goes from 24000 to 18000.
  emu::clock::Advance(kHour);  // the first empties half-way, then the second runs
  EXPECT_EQ(Charge(1), 0u);
  EXPECT_EQ(State(1), 0);
  EXPECT_EQ(Charge(2), 18000u);
  EXPECT_EQ(State(2), 2);

  SYSTEM_POWER_STATUS power{};
  ASSERT_TRUE(GetSystemPowerStatus(&power));
  EXPECT_EQ(power.ACLineStatus, 0);
  // Windows sees one battery made of both: 18000 of 92000 mWh, which is 19 in whole numbers.
  EXPECT_EQ(power.BatteryLifePercent, 18000 * 100 / (46000 * 2));
}

TEST_F(Batteries, TheStopThresholdHoldsTheChargeUntilItFallsBelowTheStart) {
  emu::clock::UseVirtualTime(kStart);
  BatteryPackConfig pack;
  // With 40000 mWh as full, the stop threshold of 60 % lies at 24000 and the start threshold of 40
  // % at 16000.
  pack.batteries[0].fullChargeCapacity = 40000;
  pack.batteries[0].charge = 20000;
  Install(pack);
  Bytes stop(32), start(32);
  PutField(stop, 8, 60);
  PutField(start, 8, 40);
  ASSERT_EQ(Control("SM_SetChargeStopCapacityThreshold", 1, stop), 0u);
  ASSERT_EQ(Control("SM_SetChargeStartCapacityThreshold", 1, start), 0u);

  emu::clock::Advance(kHour);  // 30 Wh offered, 4 Wh taken
  EXPECT_EQ(Charge(1), 24000u);
  EXPECT_EQ(State(1), 0);
  Bytes read(32);
  ASSERT_EQ(Control("SM_GetChargeStopCapacityThreshold", 1, read), 0u);
  EXPECT_EQ(Field(read, 0), 1u);
  EXPECT_EQ(Field(read, 8), 60u);

  // A forced discharge runs on line power too, and the charge stays held
  // until it is below the start threshold.
  Bytes discharge(32);
  // The record is read first so that setting it changes just the field at offset 12, the forced
  // discharge.
  ASSERT_EQ(Control("SM_GetDischargeStatus", 1, discharge), 0u);
  PutField(discharge, 12, 1);
  ASSERT_EQ(Control("SM_SetDischargeStatus", 1, discharge), 0u);
  emu::clock::Advance(kHour / 2);  // 6 Wh out
  EXPECT_EQ(Charge(1), 18000u);
  EXPECT_EQ(State(1), 2);
  PutField(discharge, 12, 0);
  ASSERT_EQ(Control("SM_SetDischargeStatus", 1, discharge), 0u);
  // 18000 of 40000 lies between the two thresholds. Having once reached the stop line, the battery
  // does not charge there, even with an hour of line power.
  EXPECT_EQ(State(1), 0);  // 45 % is not below the start threshold
  emu::clock::Advance(kHour);
  EXPECT_EQ(Charge(1), 18000u);

  PutField(discharge, 12, 1);
  ASSERT_EQ(Control("SM_SetDischargeStatus", 1, discharge), 0u);
  // Another 6000 mWh out leaves 12000, or 30 %, which is below the start threshold and releases
  // the hold.
  emu::clock::Advance(kHour / 2);
  EXPECT_EQ(Charge(1), 12000u);
  PutField(discharge, 12, 0);
  ASSERT_EQ(Control("SM_SetDischargeStatus", 1, discharge), 0u);
  EXPECT_EQ(State(1), 1);  // 30 %: charging again, up to the stop line
  // The hour offers 30000 mWh, but charging ends at the stop line after 12000.
  emu::clock::Advance(kHour);
  EXPECT_EQ(Charge(1), 24000u);
  EXPECT_EQ(State(1), 0);
}

TEST_F(Batteries, TheStateKeysMoveTheBatteriesAndComeBackWithASavedMachine) {
  Install(notebook::ProfileNamed("two_batteries"));
  Set("battery.ac", "0");
  // Takes seconds: half an hour at 12 W draws 6000 mWh from the first battery.
  notebook::AdvanceBatteries(1800);
  Set("battery2.condition", "0x06");
  Set("battery1.stop_threshold", "70");
  const DWORD charge = Charge(1);
  EXPECT_EQ(charge, 36800u - 6000u);

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("batteries_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  emu::SaveMachine(dir);
  emu::LoadMachine(dir);
  std::filesystem::remove_all(dir);
  // After loading, the library is opened again, so that the reads below go to the machine that was
  // loaded and not through the earlier handle.
  module_ = LoadLibraryW(notebook::FirmwareLibraryPath(notebook::DefaultProfile().installDir).c_str());
  ASSERT_NE(module_, nullptr);

  EXPECT_EQ(Charge(1), charge);
  EXPECT_EQ(State(1), 2);
  EXPECT_EQ(Field(Status(2).record, 20), 0x06u);
  Bytes read(32);
  ASSERT_EQ(Control("SM_GetChargeStopCapacityThreshold", 1, read), 0u);
  EXPECT_EQ(Field(read, 8), 70u);
  // The byte that is 1 for a built-in battery is 0 for the second one.
  EXPECT_EQ(Status(2).extended[6], 0);
  std::string error;
  EXPECT_FALSE(notebook::SetStateKey("battery1.charge", "101", error));
  EXPECT_FALSE(notebook::SetStateKey("battery.ac", "yes", error));
}

TEST_F(Batteries, TheGaugeResetEventIsTheBackgroundProcesss) {
  Install(notebook::DefaultProfile());
  Set("battery.gauge_reset", "1");
  EXPECT_TRUE(emu::kernel::State(notebook::kGaugeResetEventName).signalled);
  Set("battery.gauge_reset", "0");
  EXPECT_FALSE(emu::kernel::State(notebook::kGaugeResetEventName).signalled);
  // Resetting clears the signal but keeps the event, so a program can still open it.
  EXPECT_TRUE(emu::kernel::State(notebook::kGaugeResetEventName).exists);
}

TEST_F(Batteries, AnEmptyBayAndNoBatteriesAtAll) {
  BatteryPackConfig pack;
  // The second bay is empty by default, so this leaves the notebook without a battery.
  pack.batteries[0].present = false;
  Install(pack);
  EXPECT_EQ(Status(1).status, notebook::kFirmwareNotSupported);
  SYSTEM_POWER_STATUS power{};
  ASSERT_TRUE(GetSystemPowerStatus(&power));
  // These are the Windows values for no system battery, 128, and for an unknown percentage, 255.
  EXPECT_EQ(power.BatteryFlag, 128);
  EXPECT_EQ(power.BatteryLifePercent, 255);
}

}  // namespace

// The battery-health request through the host, on the simulated notebook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/IoControlCodes.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "notebook/background_window.h"
#include "notebook/battery_pack.h"
#include "notebook/named_profiles.h"
#include "notebook_host.h"

namespace {

using notebook_host::RegistryDword;
using notebook_host::Word;
using notebook_host::WordAt;
using testing::Each;

// The two batteries' settings keys, named by their identifiers.
constexpr char16_t kBattery1Key[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ZB-4800";
constexpr char16_t kBattery2Key[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ZB-3200";
constexpr DWORD kGet = 1;
constexpr DWORD kEnter = 2 | 0x100;
constexpr DWORD kLeave = 2;

class BatteryHealthRequest : public notebook_host::NotebookHostTest {
 protected:
  // The reply word; fails the test unless the request succeeded with 4 bytes.
  DWORD Health(DWORD input) {
    const auto result = Send(IOCTL_ZOLT_BATTERY_HEALTH, Word(input), 4);
    EXPECT_EQ(result.status, S_OK);
    EXPECT_EQ(result.information, 4u);
    return WordAt(result.output);
  }
  static bool ForcedDischarge(int index) {
    bool forced = false;
    notebook::WithBattery(index, [&](notebook::BatteryInBay& bay) { forced = bay.battery.ForcedDischarge(); });
    return forced;
  }
  static size_t DischargeMessages() {
    size_t count = 0;
    for (const auto& m : notebook::BackgroundWindowMessages()) count += m.message == 0x8205 ? 1 : 0;
    return count;
  }
};

TEST_F(BatteryHealthRequest, ABuiltInFirstBatteryEntersAndLeaves) {
  Start();
  EXPECT_EQ(Health(kGet), 1u);

  EXPECT_EQ(Health(kEnter), 3u);
  EXPECT_EQ(Health(kGet), 3u);
  EXPECT_TRUE(ForcedDischarge(1));
  EXPECT_EQ(RegistryDword(kBattery1Key, u"BatteryHealth"), 7u);

  EXPECT_EQ(Health(kLeave), 1u);
  EXPECT_FALSE(ForcedDischarge(1));
  EXPECT_EQ(RegistryDword(kBattery1Key, u"BatteryHealth"), 1u);
  EXPECT_EQ(RegistryDword(kBattery1Key, u"Automatic"), 7u);
  EXPECT_EQ(DischargeMessages(), 2u);
}

TEST_F(BatteryHealthRequest, TheReplyTellsOfBatteryOneWhileTheSetActsOnEveryBuiltInBattery) {
  struct Case {
    const char* profile;
    DWORD replyAfterEnter;
    std::optional<DWORD> battery1Bits;
    std::optional<DWORD> battery2Bits;
  };
  const Case cases[] = {
      {"one_battery", 0, std::nullopt, std::nullopt},
      // Battery 2 is half charged: within the band, so no discharge but bit 4.
      {"builtin_second_battery", 0, std::nullopt, 7},
      {"two_batteries", 3, 7, std::nullopt},
      {"no_firmware_library", 0, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    TearDown();
    emu::ResetMachine();
    SetUp();
    Start(notebook::ProfileNamed(c.profile));
    EXPECT_EQ(Health(kEnter), c.replyAfterEnter);
    EXPECT_EQ(RegistryDword(kBattery1Key, u"BatteryHealth"), c.battery1Bits);
    EXPECT_EQ(RegistryDword(kBattery2Key, u"BatteryHealth"), c.battery2Bits);
  }
}

TEST_F(BatteryHealthRequest, WithoutTheFirmwaresBuildIdTheGetReportsNothingButTheSetStillActs) {
  notebook::Install(notebook::DefaultProfile());
  emu::loader::RemoveExport(u"ZOXIF64V.Dll", "SM_GetBiosBuildID");
  StartHost();

  EXPECT_EQ(Health(kEnter), 0u);
  EXPECT_EQ(RegistryDword(kBattery1Key, u"BatteryHealth"), 7u);
  EXPECT_TRUE(ForcedDischarge(1));
}

TEST_F(BatteryHealthRequest, WhileTheGaugeIsResetNoDischargeStarts) {
  notebook::Install(notebook::DefaultProfile());
  notebook::SetGaugeReset(true);
  StartHost();

  EXPECT_EQ(Health(kEnter), 3u);
  EXPECT_EQ(RegistryDword(kBattery1Key, u"BatteryHealth"), 3u);
  EXPECT_FALSE(ForcedDischarge(1));
  EXPECT_EQ(DischargeMessages(), 0u);

  // Once the reset is over, entering again starts it.
  notebook::SetGaugeReset(false);
  EXPECT_EQ(Health(kEnter), 3u);
  EXPECT_TRUE(ForcedDischarge(1));
}

TEST_F(BatteryHealthRequest, RefusedRequestsChangeNothing) {
  Start();
  struct Case {
    const char* what;
    std::vector<BYTE> input;
    size_t outputSize;
  };
  const Case cases[] = {
      {"operation 0", Word(0x100), 4},
      {"operation 3", Word(0x103), 4},
      {"input of 3 bytes", {2, 1, 0}, 4},
      // The buffers are retrieved before the operation is looked at.
      {"output of 2 bytes", Word(kEnter), 2},
      {"no output", Word(kEnter), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = Send(IOCTL_ZOLT_BATTERY_HEALTH, c.input, c.outputSize);
    EXPECT_EQ(result.status, E_INVALIDARG);
    EXPECT_EQ(result.information, 0u);
    EXPECT_THAT(result.output, Each(0));
    EXPECT_FALSE(RegistryDword(kBattery1Key, u"BatteryHealth"));
    EXPECT_FALSE(ForcedDischarge(1));
  }
  // A get ignores the value bits.
  EXPECT_EQ(Health(kGet | 0x300), 1u);
  EXPECT_FALSE(RegistryDword(kBattery1Key, u"BatteryHealth"));
  EXPECT_TRUE(host_.Faults().empty());
}

}  // namespace

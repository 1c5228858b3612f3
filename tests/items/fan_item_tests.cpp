// The fan and fan-control items against the simulated firmware and kernel driver.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "emu/devices.h"
#include "emu/registry.h"
#include "item_fixture.h"
#include "items/CZoltPseFANSpeed.h"
#include "items/CZoltPseOptiScheme.h"
#include "notebook/background_window.h"
#include "notebook/firmware_library.h"
#include "notebook/kernel_driver.h"
#include "notebook/thermal_library.h"
#include "platform/CRegistryOfVista.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"

namespace {

using item_fixture::kBalanced;

class FanSpeed : public item_fixture::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    // Made after the base SetUp, which installs the machine. The item gets a raw pointer, so the
    // wrapper is declared first and destroyed last.
    firmware = std::make_unique<CZoltExtDllQkpwr>(CRegistryOfVista::GetInstance().GetInstallPath());
    item.SetFirmware(firmware.get());
    item.SetSupported(7);
  }
  static WORD FirmwareMode() { return notebook::GetFirmwareState().fanMode; }
  std::unique_ptr<CZoltExtDllQkpwr> firmware;
  CZoltPseFANSpeed item;
};

TEST_F(FanSpeed, SetAnswersOneWhenTheFirmwareTookTheMode) {
  EXPECT_EQ(item.SetCurrent(TRUE, 3), 1u);
  EXPECT_EQ(FirmwareMode(), 2);
  // Set for AC and read for DC: the firmware has one fan mode, so the power source makes no
  // difference here.
  EXPECT_EQ(item.GetCurrent(FALSE), 3u);
  // Lets one call fail. The item then answers 0 and the firmware keeps mode 2.
  notebook::FailFirmwareCalls("SM_SetFANControlStatus", 1);
  EXPECT_EQ(item.SetCurrent(TRUE, 1), 0u);
  EXPECT_EQ(FirmwareMode(), 2);
}

TEST_F(FanSpeed, SchemeAppliesTheValueOfThePowerSource) {
  PutText(kBalanced, u"FAN_SPEED_AC", u"3");
  PutText(kBalanced, u"FAN_SPEED_DC", u"1");
  item_fixture::SetLinePower(false);
  // On battery the DC text 1 is taken, which is firmware mode 0.
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 1u);
  EXPECT_EQ(FirmwareMode(), 0);
  notebook::FailFirmwareCalls("SM_SetFANControlStatus", 1);
  item_fixture::SetLinePower(true);
  // The scheme's AC value 3 would be firmware mode 2, but the failing call leaves mode 0 in place.
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 0u);
  EXPECT_EQ(FirmwareMode(), 0);
  // Apply answers the firmware's own status.
  EXPECT_EQ(item.Apply(2, 1), 0u);
  // The single failure was used up above, so this call went through: AC mode 2 is firmware mode 1.
  EXPECT_EQ(FirmwareMode(), 1);
}

// The processor-speed item the fan-control item asks for its states.
class FixedSpeed : public CZoltPSExtItem {
 public:
  // Answers whatever the test put into the two fields, so the fan-control item sees a chosen
  // processor state without any processor-speed code running.
  DWORD GetCurrent(BOOL isAC) override { return isAC ? ac : dc; }
  DWORD ac = 0;
  DWORD dc = 0;
};

DWORD FanWord() { return notebook::CurrentKernelDriverState().fanControlWord; }
// Goes straight into the simulated driver's state and not through a control call, so it adds
// nothing to the count of writes below.
void SetFanWord(DWORD word) {
  notebook::KernelDriverState state = notebook::CurrentKernelDriverState();
  state.fanControlWord = word;
  notebook::SetKernelDriverState(state);
}

size_t WritesOfFanWord() {
  size_t writes = 0;
  // The log holds other control calls as well; only the code that sets the fan-control word
  // counts.
  for (const auto& call : emu::devices::CallLog()) writes += call.code == IOCTL_KZT_FAN_CONTROL_SET ? 1 : 0;
  return writes;
}

class OptiScheme : public item_fixture::ItemTest {
 protected:
  // Two accepted pairs make the two-mode table, four the four-mode one.
  void Install(size_t acceptedPairs, bool flag28 = false) {
    notebook::Profile profile = notebook::DefaultProfile();
    profile.kernelDriver.acceptedPairs.resize(acceptedPairs);
    profile.kernelDriver.speedFlag28 = flag28;
    ItemTest::Install(profile);
    driver = std::make_unique<CZoltKorrZtDrv>();
    // The item keeps asking this speed item for its states, so the speed member is declared first
    // and outlives it.
    item = std::make_unique<CZoltPseOptiScheme>(&speed);
    item->SetKernelDriver(driver.get());
    // The driver reports how many modes its table has, and that number becomes the item's support
    // value, so it must be created after the machine is installed.
    item->SetSupported(driver->GetOptiModeCount());
  }
  FixedSpeed speed;
  std::unique_ptr<CZoltKorrZtDrv> driver;
  std::unique_ptr<CZoltPseOptiScheme> item;
};

// One row of the check: the number of accepted pairs, mode and processor state for AC, the same
// for DC, and the word expected afterwards.
struct WordCase {
  size_t pairs;
  INT ac;
  DWORD acState;
  INT dc;
  DWORD dcState;
  DWORD lowBits;
};

class OptiSchemeWord : public OptiScheme, public testing::WithParamInterface<WordCase> {};

TEST_P(OptiSchemeWord, ApplyComposesBothPairBytes) {
  const WordCase& c = GetParam();
  Install(c.pairs);
  speed.ac = c.acState;
  speed.dc = c.dcState;
  SetFanWord(0x00FE0000);  // bits the write does not keep; turbo on
  item->Apply(c.ac, c.dc);
  // The AC pair sits in the low byte and the DC pair in the byte above. In the third row AC mode 3
  // at state 1 gives 0x10 and DC mode 2 at state 3 gives 0x00, together 0x0010. Comparing the
  // whole word also proves that Apply cleared the upper bits set before.
  EXPECT_EQ(FanWord(), c.lowBits);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, OptiSchemeWord,
    testing::Values(WordCase{2, 1, 3, 2, 4, 0x0011},  // two modes: state plays no part
                    WordCase{2, 100, 1, 0, 1, 0x1100},  // 100 is mode 2, 0 is mode 1
                    WordCase{4, 3, 1, 2, 3, 0x0010},
                    WordCase{4, 2, 2, 4, 4, 0x0101},
                    WordCase{4, 2, 0, 2, 4, 0x0001}));  // state 0 counts as 1

TEST_F(OptiScheme, ApplyCarriesTheSpeedFlagsIntoBits16And18) {
  Install(4, /*flag28=*/true);
  SetFanWord(0x00010000);  // turbo off: the speed flags show bit 25
  item->Apply(1, 1);
  // Mode 1 gives 0x11 for each source, which makes 0x1111. Bits 16 and 18 add 0x00050000.
  EXPECT_EQ(FanWord(), 0x00051111u);
}

TEST_F(OptiScheme, ValueOrStateOutsideTheTableGivesNoPair) {
  Install(2);
  SetFanWord(0x0011);
  const size_t writes = WritesOfFanWord();
  EXPECT_EQ(item->SetCurrent(TRUE, 3), 0u);  // the two-mode table has no mode 3
  // The AC mode 1 is valid, but DC mode 3 isn't in the table. One missing pair stops the whole
  // write.
  item->Apply(1, 3);
  // State 5 lies beyond the table, so no mode can be found although the word shows the pair of
  // mode 1. Reading answers 0 and setting is refused.
  speed.ac = 5;
  EXPECT_EQ(item->GetCurrent(TRUE), 0u);
  EXPECT_EQ(item->SetCurrent(TRUE, 1), 0u);
  EXPECT_EQ(WritesOfFanWord(), writes);
  EXPECT_EQ(FanWord(), 0x0011u);
}

TEST_F(OptiScheme, CurrentIsTheFirstModeWhosePairTheWordShows) {
  Install(4);
  speed.dc = 3;
  // The AC byte 0x11 is mode 1. The DC byte 0x22 belongs to no mode, and 0 reports that.
  SetFanWord(0x2211);
  EXPECT_EQ(item->GetCurrent(TRUE), 1u);
  EXPECT_EQ(item->GetCurrent(FALSE), 0u);  // no mode has the pair (2, 2)
  SetFanWord(0x0000);
  EXPECT_EQ(item->GetCurrent(FALSE), 2u);  // (0, 0) at state 3
  // In a pair the low half of the byte comes first, so 0x01 is (1, 0). Two modes share it at this
  // state, and the search order decides.
  SetFanWord(0x0001);
  EXPECT_EQ(item->GetCurrent(TRUE), 2u);  // (1, 0): modes 2 and 4, the first wins
}

TEST_F(OptiScheme, SetReplacesOneByteAndKeepsTheRestOfTheWord) {
  Install(4);
  SetFanWord(0x00A20011);
  // Only the DC byte changes, from 0x00 to 0x10. Unlike Apply, this keeps the upper bits, here
  // 0x00A2.
  EXPECT_EQ(item->SetCurrent(FALSE, 3), 1u);
  EXPECT_EQ(FanWord(), 0x00A21011u);
}

TEST_F(OptiScheme, SchemeTextsAreAppliedWithZeroTakenAsOne) {
  Install(4);
  EXPECT_EQ(item->ApplySchemeNow(kBalanced), 0u);  // no texts: nothing applied
  PutText(kBalanced, u"OPTI_FANCONTROL_AC", u"0");
  PutText(kBalanced, u"OPTI_FANCONTROL_DC", u"3");
  SetFanWord(0);
  // The text 0 counts as mode 1 and gives 0x11; the DC text 3 gives 0x10 in the upper byte.
  EXPECT_EQ(item->ApplySchemeNow(kBalanced), 1u);
  EXPECT_EQ(FanWord(), 0x1011u);
}

TEST_F(OptiScheme, AChangedSchemeValueIsAnnouncedAfterTheFirst) {
  Install(4);
  PutText(kBalanced, u"OPTI_FANCONTROL_AC", u"1");
  PutText(kBalanced, u"OPTI_FANCONTROL_DC", u"1");
  item->ApplyScheme(kBalanced, FALSE);
  // The first apply has nothing to compare with and the second finds the same values, so neither
  // posts a message. Only the change of the AC text from 1 to 3 does.
  item->ApplyScheme(kBalanced, FALSE);
  EXPECT_TRUE(notebook::BackgroundWindowMessages().empty());
  PutText(kBalanced, u"OPTI_FANCONTROL_AC", u"3");
  item->ApplyScheme(kBalanced, FALSE);
  const auto messages = notebook::BackgroundWindowMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, 0x81FCu);
  EXPECT_EQ(messages[0].wParam, 0u);
}

TEST_F(OptiScheme, CheckOnBatteryNeverMarksTheAdvancedThermalValue) {
  Install(4);
  item_fixture::SetLinePower(false);
  PutText(kBalanced, u"OPTI_FANCONTROL_AC", u"100");
  PutText(kBalanced, u"OPTI_FANCONTROL_DC", u"3");
  SetFanWord(0x0011);  // AC shows mode 1
  // 100 is written as mode 2, which differs from the mode 1 shown. For any other value that would
  // mean a change made meanwhile, but 100 is exempt and the scheme is applied.
  EXPECT_EQ(item->ApplyScheme(kBalanced, TRUE), 1u);
  EXPECT_FALSE(item->IsModified());
  PutText(kBalanced, u"OPTI_FANCONTROL_AC", u"3");
  // The apply above rewrote the word, so the AC byte is set back to mode 1 before the ordinary
  // value 3 is checked against it.
  SetFanWord(0x0011);
  EXPECT_EQ(item->ApplyScheme(kBalanced, TRUE), 0u);
  EXPECT_TRUE(item->IsModified());
}

// A driver whose fan-control word comes back in 2 bytes, as a faulty one might.
void AnswerTheFanWordShort() {
  // Takes over the driver's device, so it has to follow Install, which still needs a driver that
  // answers properly.
  emu::devices::RegisterDevice(notebook::kKernelDriverDevice,
                               [](DWORD code, std::span<const BYTE>, std::span<BYTE> output) {
                                 const DWORD word = 0x00000011;
                                 std::memcpy(output.data(), &word, sizeof(word));
                                 // All four bytes are filled in, but the query reports just 2. The
                                 // reported length is the item's only sign that the word is
                                 // incomplete.
                                 if (code == IOCTL_KZT_FAN_CONTROL_QUERY) return emu::devices::ControlAnswer{0, 2};
                                 return emu::devices::ControlAnswer{0, 4};
                               });
}

TEST_F(OptiScheme, ShortWordIsNeverWrittenBack) {
  Install(4);
  AnswerTheFanWordShort();
  // Forgets the calls made during installation, so that the count below covers SetCurrent alone.
  emu::devices::ClearCallLog();
  // Setting one byte means reading the word and writing it back. With half of it unread, the upper
  // bits would be lost, so the item gives up and answers 0.
  EXPECT_EQ(item->SetCurrent(TRUE, 2), 0u);
  EXPECT_EQ(WritesOfFanWord(), 0u);
}

// The thermal library is started once per process, so each case runs in a process of its own.
class AdvancedThermal : public OptiScheme {
 protected:
  void InstallWithoutUEFI() {
    notebook::Profile profile = notebook::DefaultProfile();
    // The advanced thermal cases run with UEFI switched off in the profile; the other fan-control
    // tests keep the default firmware.
    profile.firmware.uefi = false;
    ItemTest::Install(profile);
    driver = std::make_unique<CZoltKorrZtDrv>();
    item = std::make_unique<CZoltPseOptiScheme>(&speed);
    item->SetKernelDriver(driver.get());
  }
  static DWORD Enabled() {
    const auto value = emu::registry::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data", u"AdvancedKVRIsEnabled");
    // 0xFF stands for a value that is missing or not 4 bytes long, which keeps it apart from a
    // stored 0 or 1.
    DWORD enabled = 0xFF;
    if (value && value->data.size() == 4) std::memcpy(&enabled, value->data.data(), 4);
    return enabled;
  }
};

TEST_F(AdvancedThermal, HundredOnLinePowerSwitchesTheFeatureOnAndOtherValuesOff) {
  // In this style the child process starts the test program afresh, so a thermal library started
  // elsewhere in the run can't leak in.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The parent can't see the child's state, so the child packs its findings into the exit code. On
  // line power, Apply(100, 2) must switch the feature on and write AC mode 2, which is 0x01 at
  // state 1. Apply(1, 100) must switch it off, since 100 on the DC side doesn't count there.
  EXPECT_EXIT(
      {
        InstallWithoutUEFI();
        item->Apply(100, 2);
        const bool on = Enabled() == 1 && notebook::GetThermalState().featureEnabled && (FanWord() & 0xFF) == 0x01;
        item->Apply(1, 100);
        const bool off = Enabled() == 0 && !notebook::GetThermalState().featureEnabled;
        std::exit(on && off ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(AdvancedThermal, OtherValuesNeverStartTheLibrary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Success needs both signs: no thermal call was logged, and the registry value was never
  // written, so Enabled still answers 0xFF.
  EXPECT_EXIT(
      {
        InstallWithoutUEFI();
        item->Apply(1, 1);
        std::exit(notebook::ThermalCalls().empty() && Enabled() == 0xFF ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

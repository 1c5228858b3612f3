// The turbo-boost models against the simulated firmware, kernel driver,
// graphics and schemes, and the factory's choice per processor.
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

#include "control/CZoltCtrl.h"
#include "emu/devices.h"
#include "emu/kernel.h"
#include "emu/power.h"
#include "emu/registry.h"
#include "emu/sysinfo.h"
#include "notebook/firmware_library.h"
#include "notebook/kernel_driver.h"
#include "notebook/notebook.h"
#include "platform/KorrZtDrvControlCodes.h"
#include "settings/CInvalidTurboBoost.h"
#include "settings/CSandyBridgeTurboBoost.h"
#include "settings/CWestmereOrEarlierTurboBoost.h"
#include "settings/CreateIntelTurboBoost.h"
#include "win_com.h"

namespace {

// Runs the turbo-boost models on a simulated notebook. A test edits a profile, Install puts it in
// place and builds the controller, and a model made on that controller answers from the firmware,
// the driver and the power state. Changes made after Install, such as going on battery or setting
// a new fan word, are seen by the same model at its next query. Switching turbo is judged by the
// driver's fan word, and two parameterized suites cover the battery restriction and the choice of
// model.
void SetLinePower(bool online) {
  SYSTEM_POWER_STATUS status = {};
  status.ACLineStatus = online ? 1 : 0;
  emu::sysinfo::SetPowerStatus(status);
}

DWORD FanWord() { return notebook::CurrentKernelDriverState().fanControlWord; }
// Reads the whole driver state, changes one field and writes it back, so the flags a profile has
// set survive.
void SetFanWord(DWORD word) {
  notebook::KernelDriverState state = notebook::CurrentKernelDriverState();
  state.fanControlWord = word;
  notebook::SetKernelDriverState(state);
}

// Holds the controller for the whole test. The models get it as a raw pointer, so they must not
// outlive it; as locals of the test body they are gone before TearDown.
class TurboTest : public testing::Test {
 protected:
  void TearDown() override {
    // Undoes Install in reverse: the controller was created after COM was initialized and has to
    // be gone before COM is shut down.
    controller.reset();
    CoUninitialize();
  }
  void Install(const notebook::Profile& profile) {
    // The profile has to be complete at this point. Later edits to the caller's copy have no
    // effect; tests change the running state through the setters instead.
    notebook::Install(profile);
    emu::power::SetActiveScheme(u"381B4222-F694-41F0-9685-FF5BB260DF2E");
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    // Tests start on line power, so the battery restriction stays out of the way until a test asks
    // for it.
    SetLinePower(true);
    controller = std::make_unique<CZoltCtrl>();
    controller->Initialize();
  }
  std::unique_ptr<CSandyBridgeTurboBoost> SandyBridge() {
    auto turbo = std::make_unique<CSandyBridgeTurboBoost>(controller.get());
    // The constructor does not load the base ratios, so they are read here; the percentages are
    // computed from them.
    turbo->ReadRatios();
    return turbo;
  }
  // The model restricts turbo on battery for this BIOS build id.
  static void SetBatteryException(std::u16string_view biosId, std::u16string_view exceptionId) {
    // Three characters fill the 6 bytes the id is read into; there is no room for a terminator.
    emu::registry::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Setup", u"BIOSBuildID", biosId,
                             /*withTerminator=*/false);
    // The exception id is stored per user and the build id per machine. The restriction needs the
    // two to be equal, length and case included: neither "W1" nor "w1c" matches "W1C".
    emu::registry::SetString(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data", u"BatteryTurboExceptionBIOSBuildID",
                             exceptionId);
  }
  std::unique_ptr<CZoltCtrl> controller;
};

TEST_F(TurboTest, SandyBridgeReadsItsRatiosOnceAndPercentagesTruncate) {
  notebook::Profile profile = notebook::DefaultProfile();
  // 29 / 25 = 1.16 has no exact binary form, so times 100 it can land just under 116 and truncate
  // to 115. For graphics, 22 / 13 = 1.692 gives 169.
  profile.firmware.hfmRatio = 25;
  profile.firmware.maxTurboRatio = 29;
  profile.firmware.gpuRp0 = 22;
  profile.firmware.gpuRp1 = 13;
  Install(profile);
  auto turbo = SandyBridge();
  EXPECT_EQ(turbo->GetGeneration(), 1u);
  EXPECT_EQ(turbo->GetCpuTurboRatioPercent(), 115);  // 116 only with the product rounded first
  EXPECT_EQ(turbo->GetGpuTurboRatioPercent(), 169);
  // Only the current ratios change after ReadRatios. They are fetched at each query and set
  // against the base ratios kept from before: 33 / 25 gives 132 and 13 / 13 gives 100.
  notebook::FirmwareState state = notebook::GetFirmwareState();
  state.cpuRatio = 33;
  state.gpuRatio = 13;
  notebook::SetFirmwareState(state);
  EXPECT_EQ(turbo->GetCurrentCpuRatioPercent(), 132);
  EXPECT_EQ(turbo->GetCurrentGpuRatioPercent(), 100);
  EXPECT_EQ(turbo->HasNoIntelGraphics(), 0u);
}

TEST_F(TurboTest, RatiosNeverReadGiveZeroPercent) {
  notebook::Profile profile = notebook::DefaultProfile();
  // With these exports missing the base ratios, which are the divisors, are never filled in. The
  // percentages must then be 0 instead of a division by zero.
  profile.firmware.missingExports = {"SM_GetLFMAndHFMRatioOfCpuFrequency", "SM_GetRP0AndRP1OfGpuFrequency"};
  Install(profile);
  auto turbo = SandyBridge();
  EXPECT_EQ(turbo->GetCpuTurboRatioPercent(), 0);
  EXPECT_EQ(turbo->GetGpuTurboRatioPercent(), 0);
  EXPECT_EQ(turbo->GetCurrentCpuRatioPercent(), 0);
}

TEST_F(TurboTest, SandyBridgeTurboIsActiveAtFullProcessorStateWithATurboRatio) {
  Install(notebook::DefaultProfile());
  auto turbo = SandyBridge();
  EXPECT_EQ(turbo->GetCpuTurboState(), 1u);
  // The model does not have to be rebuilt after a switch: its state queries ask the driver again,
  // and turning turbo off ends the graphics state along with the processor state.
  EXPECT_EQ(turbo->Disable(), TRUE);
  EXPECT_EQ(turbo->GetCpuTurboState(), 0u);  // the driver now reports turbo off (bit 25)
  EXPECT_EQ(turbo->GetGpuTurboState(), 0u);
  EXPECT_EQ(turbo->Enable(), TRUE);
  EXPECT_EQ(turbo->GetCpuTurboState(), 1u);
}

TEST_F(TurboTest, NoTurboRatioMeansInactive) {
  notebook::Profile profile = notebook::DefaultProfile();
  // The one change from the default profile, which gives state 1 in the test above. A top ratio
  // equal to the base leaves no headroom, so turbo counts as inactive whatever the driver says.
  profile.firmware.maxTurboRatio = profile.firmware.hfmRatio;
  Install(profile);
  EXPECT_EQ(SandyBridge()->GetCpuTurboState(), 0u);
}

TEST_F(TurboTest, SwitchWordsCarryTheLowBitsAndBit28Only) {
  notebook::Profile profile = notebook::DefaultProfile();
  // With this flag on, both words expected below contain 0x40000. The starting word 0xABC81234 has
  // that bit clear, so it cannot have been copied from there.
  profile.kernelDriver.speedFlag28 = true;
  Install(profile);
  auto turbo = SandyBridge();
  SetFanWord(0xABC81234);  // bit 16 clear: turbo on
  turbo->Disable();
  // The low half 0x1234 is kept and the old upper half 0xABC8 is dropped. 0x10000 marks turbo off
  // and 0x40000 comes with the flag: together 0x00051234.
  EXPECT_EQ(FanWord(), 0x00051234u);
  // Set again because Disable has replaced the word. Enable leaves out 0x10000, which gives
  // 0x00041234.
  SetFanWord(0xABC81234);
  turbo->Enable();
  EXPECT_EQ(FanWord(), 0x00041234u);
}

TEST_F(TurboTest, SwitchingStopsWhenTheDriverFailsOrAnswersShort) {
  Install(notebook::DefaultProfile());
  auto turbo = SandyBridge();
  SetFanWord(0x0011);
  // One failed driver call is enough to stop the switch: the word stays 0x0011 instead of being
  // rebuilt from data that never came.
  emu::devices::FailNextCalls(notebook::kKernelDriverDevice, 1, ERROR_GEN_FAILURE);
  turbo->Disable();
  EXPECT_EQ(FanWord(), 0x0011u);
  // A driver that answers its words in 2 bytes is never sent a word made of them.
  emu::devices::RegisterDevice(notebook::kKernelDriverDevice, [](DWORD code, std::span<const BYTE>, std::span<BYTE>) {
    // Reads report success but deliver 2 bytes of a 4-byte word, so the error code alone does not
    // show the problem; the returned size has to be checked too.
    return emu::devices::ControlAnswer{0, code == IOCTL_KZT_FAN_CONTROL_SET ? 4u : 2u};
  });
  emu::devices::ClearCallLog();
  turbo->Enable();
  turbo->Disable();
  // Checks the codes sent and not the fan word, since the replaced device no longer keeps one.
  for (const auto& call : emu::devices::CallLog()) EXPECT_NE(call.code, IOCTL_KZT_FAN_CONTROL_SET);
}

struct RestrictionCase {
  const char* name;
  const char16_t* biosId;
  const char16_t* exceptionId;
  bool intelGraphics;
  bool online;
  // Expected processor state. The expected graphics state follows from it: 0 where this is 0,
  // otherwise whatever it was without the restriction.
  DWORD expected;
};

class BatteryRestriction : public TurboTest, public testing::WithParamInterface<RestrictionCase> {};

TEST_P(BatteryRestriction, AppliesToTheExceptionModelOnBatteryWithoutIntelGraphics) {
  const RestrictionCase& c = GetParam();
  notebook::Profile profile = notebook::DefaultProfile();
  profile.intelGraphics.installed = c.intelGraphics;
  Install(profile);
  SetBatteryException(c.biosId, c.exceptionId);
  auto turbo = SandyBridge();
  // The graphics plan decides the graphics test where no restriction applies.
  const DWORD gpuUnrestricted = turbo->GetGpuTurboState();
  // Has to come after the graphics state was sampled: that sample counts as unrestricted only
  // because Install left the notebook on line power.
  SetLinePower(c.online);
  EXPECT_EQ(turbo->GetCpuTurboState(), c.expected);
  EXPECT_EQ(turbo->GetGpuTurboState(), c.expected == 0 ? 0 : gpuUnrestricted);
}

// The first row meets all the conditions together: matching ids, on battery, no Intel graphics. It
// alone expects 0; the other rows each change one of these and expect turbo to stay on.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatteryRestriction,
    testing::Values(RestrictionCase{"ExceptionOnBattery", u"W1C", u"W1C", false, false, 0},
                    RestrictionCase{"ExceptionOnLinePower", u"W1C", u"W1C", false, true, 1},
                    RestrictionCase{"OnlyAPrefixOfTheId", u"W1C", u"W1", false, false, 1},
                    RestrictionCase{"OtherCase", u"W1C", u"w1c", false, false, 1},
                    RestrictionCase{"NoExceptionSet", u"W1C", u"", false, false, 1},
                    RestrictionCase{"ExceptionWithIntelGraphics", u"W1C", u"W1C", true, false, 1}),
    [](const testing::TestParamInfo<RestrictionCase>& restriction) { return std::string(restriction.param.name); });

// The graphics interface is initialized once per process, so this runs in a process of its own.
TEST_F(TurboTest, ExceptionOnBatteryWithTheDiscreteGpuInUseHasNoProcessorTurbo) {
  // In this style the child process runs the test binary again from the start, so it gets a
  // graphics interface not yet initialized by earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can only answer through its exit code. It is 0 when, on battery, the processor state
  // drops to 0 while the graphics state stays as it was, and the processor state returns to 1 on
  // line power.
  EXPECT_EXIT(
      {
        notebook::Profile profile = notebook::DefaultProfile();
        profile.gpuLibrary.discreteGpuInUse = true;
        Install(profile);
        SetBatteryException(u"W1C", u"W1C");
        auto turbo = SandyBridge();
        const DWORD gpu = turbo->GetGpuTurboState();
        SetLinePower(false);
        const bool restricted = turbo->GetCpuTurboState() == 0 && turbo->GetGpuTurboState() == gpu;
        SetLinePower(true);
        std::exit(restricted && turbo->GetCpuTurboState() == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(TurboTest, WestmereTellsTurboFromTheDriverFlags) {
  Install(notebook::DefaultProfile());
  CWestmereOrEarlierTurboBoost turbo(controller.get());
  EXPECT_EQ(turbo.GetGeneration(), 0u);
  EXPECT_EQ(turbo.GetCpuTurboState(), 1u);
  SetFanWord(KZT_FAN_WORD_TURBO_OFF);
  EXPECT_EQ(turbo.GetCpuTurboState(), 0u);
  // This model reports turbo but does not switch it: Enable returns FALSE and the driver keeps its
  // turbo-off word.
  EXPECT_EQ(turbo.Enable(), FALSE);
  EXPECT_EQ(FanWord(), KZT_FAN_WORD_TURBO_OFF);
}

TEST_F(TurboTest, WestmereWithoutTheDriversTurboFlagNeedsASchemeRecord) {
  notebook::Profile profile = notebook::DefaultProfile();
  // Clearing this one flag takes the state from the 1 of the test above to 0.
  profile.kernelDriver.turboPresent = false;
  Install(profile);
  // The controller keeps no scheme records, so the record's fan-control mode is never found.
  EXPECT_EQ(CWestmereOrEarlierTurboBoost(controller.get()).GetCpuTurboState(), 0u);
}

TEST_F(TurboTest, WestmereWithoutPanelDataOrNLSIsInactive) {
  notebook::Profile profile = notebook::DefaultProfile();
  // This word alone decides the outcome: the driver's turbo flag is still set as in the default
  // profile, yet the state is 0.
  profile.intelGraphics.secondWord = 0;
  Install(profile);
  EXPECT_EQ(CWestmereOrEarlierTurboBoost(controller.get()).GetCpuTurboState(), 0u);
}

TEST_F(TurboTest, InvalidModelDoesNothing) {
  Install(notebook::DefaultProfile());
  CInvalidTurboBoost turbo(controller.get());
  // A recognizable word, to show that Disable on this model sends nothing to the driver.
  SetFanWord(0x0011);
  turbo.Disable();
  EXPECT_EQ(FanWord(), 0x0011u);
  // The other two models answer 0 and 1, so 2 stands for no usable model.
  EXPECT_EQ(turbo.GetGeneration(), 2u);
  EXPECT_EQ(turbo.GetCpuTurboState() + turbo.GetGpuTurboState(), 0u);
  EXPECT_EQ(turbo.GetCpuTurboRatioPercent() + turbo.GetCurrentGpuRatioPercent(), 0);
}

struct ProcessorCase {
  const char* name;
  DWORD session;
  bool firmware;
  DWORD architecture;
  bool architectureExport;
  // A type_index can be stored and copied with the test parameters, which a type_info cannot.
  std::type_index expected;
};

class TurboFactory : public TurboTest, public testing::WithParamInterface<ProcessorCase> {};

TEST_P(TurboFactory, PicksTheModelOfTheProcessor) {
  const ProcessorCase& c = GetParam();
  notebook::Profile profile = notebook::DefaultProfile();
  profile.firmware.installed = c.firmware;
  profile.firmware.cpuArchitecture = c.architecture;
  if (!c.architectureExport) profile.firmware.missingExports = {"SM_GetIntelCpuArchitecture"};
  Install(profile);
  // The session has to be set before the factory is called, since it decides whether the processor
  // is considered at all.
  emu::kernel::SetProcessSession(c.session);
  const std::unique_ptr<CIntelTurboBoost> turbo = CreateIntelTurboBoost(controller.get());
  ASSERT_NE(turbo, nullptr);
  // typeid on a reference to a polymorphic class gives the type of the object behind it. On turbo
  // itself it would give the type of the smart pointer.
  const CIntelTurboBoost& made = *turbo;
  EXPECT_EQ(std::type_index(typeid(made)), c.expected);
  if (c.expected == typeid(CSandyBridgeTurboBoost)) {
    // A model whose ratios were never read answers 0, so a real percentage proves that the factory
    // returned it ready for use.
    EXPECT_EQ(turbo->GetCpuTurboRatioPercent(), 132);  // ReadRatios ran
  }
}

// Session 0 gets the invalid model even with architecture 1. In sessions 1 and 2 the firmware
// decides: architecture 1 gives the Sandy Bridge model, while architecture 0, a missing export or
// a missing library all fall back to the older one.
INSTANTIATE_TEST_SUITE_P(
    Processors, TurboFactory,
    testing::Values(ProcessorCase{"DriverHostSession", 0, true, 1, true, typeid(CInvalidTurboBoost)},
                    ProcessorCase{"SandyBridge", 1, true, 1, true, typeid(CSandyBridgeTurboBoost)},
                    ProcessorCase{"OlderProcessor", 1, true, 0, true, typeid(CWestmereOrEarlierTurboBoost)},
                    ProcessorCase{"NoArchitectureExport", 1, true, 1, false, typeid(CWestmereOrEarlierTurboBoost)},
                    ProcessorCase{"NoFirmwareLibrary", 2, false, 1, true, typeid(CWestmereOrEarlierTurboBoost)}),
    [](const testing::TestParamInfo<ProcessorCase>& processor) { return std::string(processor.param.name); });

}  // namespace

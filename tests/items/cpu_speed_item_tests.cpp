// The processor-speed items: through the operating system's processor
// settings and the firmware (XP and later), and through the chipset maker's
// library (older systems).
#include <gtest/gtest.h>

#include <memory>

#include "item_fixture.h"
#include "items/CZoltPseCPUSpeedforGSV.h"
#include "items/CZoltPseCPUSpeedforWinXP.h"
#include "notebook/firmware_library.h"
#include "notebook/named_profiles.h"
#include "notebook/processor_speed_library.h"
#include "platform/CRegistryOfVista.h"
#include "platform/CZoltExtDllGSV.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "platform/CZoltExtDllZtpiForVista.h"
#include "settings/CProcessor.h"

namespace {

using item_fixture::kBalanced;

class WinXPSpeed : public item_fixture::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    // The install path is asked for after the base fixture has set up the machine.
    firmware = std::make_unique<CZoltExtDllQkpwr>(CRegistryOfVista::GetInstance().GetInstallPath());
    item.SetFirmware(firmware.get());
    item.SetSchemeInterface(&schemes);
  }
  // The system's processor-speed index of the balanced scheme.
  static void SetOSIndexes(UINT acIndex, UINT dcIndex) {
    // The system counts its speed indexes from 0 and the item its states from 1, so index 1 reads
    // as state 2 and index 3 as state 4.
    CProcessor processor;
    processor.SetScheme(item_fixture::Guid(item_fixture::kBalancedText));
    ASSERT_TRUE(processor.m_cpuSpeed.WriteAcIndex(acIndex));
    ASSERT_TRUE(processor.m_cpuSpeed.WriteDcIndex(dcIndex));
  }
  static WORD FirmwareMode() { return notebook::GetFirmwareState().cpuPerfMode; }

  // The item gets raw pointers to the firmware wrapper and to the scheme interface. Members are
  // destroyed in reverse order, so the item must stay declared last to go before both.
  std::unique_ptr<CZoltExtDllQkpwr> firmware;
  CZoltExtDllZtpiForVista schemes;
  CZoltPseCPUSpeedforWinXP item;
};

TEST_F(WinXPSpeed, SupportIsFourWithEitherBit) {
  // Either bit gives 4 and both together still give 4, so the bits don't add up. 0x10 holds
  // neither bit and gives 0.
  const std::pair<DWORD, DWORD> cases[] = {{0x100, 4}, {0x2, 4}, {0x102, 4}, {0x10, 0}, {0, 0}};
  for (const auto& [support, expected] : cases) {
    item.SetSupported(support);
    EXPECT_EQ(item.IsSupported(), expected) << std::hex << support;
  }
}

TEST_F(WinXPSpeed, SchemeReadAnswersTheSystemStateAndRewritesTheTexts) {
  item.SetSupported(0x100);
  PutText(kBalanced, u"CPU_SPEED_AC", u"4");
  SetOSIndexes(1, 3);
  // The system's index 1 wins over the stored 4. The read answers state 2 and rewrites the text to
  // match.
  EXPECT_EQ(item.ReadFromScheme(TRUE, kBalanced), 2);
  EXPECT_EQ(item.ReadFromScheme(FALSE, kBalanced), 4);
  EXPECT_EQ(Text(kBalanced, u"CPU_SPEED_AC"), u"2");
  EXPECT_EQ(Text(kBalanced, u"CPU_SPEED_DC"), u"4");
  // With bit 0x100 the current state is the active scheme's.
  EXPECT_EQ(item.GetCurrent(TRUE), 2u);
}

TEST_F(WinXPSpeed, SaveWritesTheTextsAndTheThrottlesOfTheProcessorPolicy) {
  item.SetSupported(0x100);
  HKEY key = OpenMirror(kBalanced, KEY_WRITE);
  // State 2 is expected as the adaptive throttle on AC and state 4 as the degrade throttle on DC,
  // both read back through the scheme interface.
  item.Save(key, kBalanced, 2, 4);
  RegCloseKey(key);
  EXPECT_EQ(Text(kBalanced, u"CPU_SPEED_AC"), u"2");
  MACHINE_PROCESSOR_POWER_POLICY policy = {};
  ASSERT_TRUE(schemes.ReadProcessorPwrScheme(kBalanced, &policy));
  EXPECT_EQ(policy.ProcessorPolicyAc.DynamicThrottle, PO_THROTTLE_ADAPTIVE);
  EXPECT_EQ(policy.ProcessorPolicyDc.DynamicThrottle, PO_THROTTLE_DEGRADE);
}

TEST_F(WinXPSpeed, ThrottleOfEachState) {
  // States 0 and 5 lie outside 1 to 4 and fall back to no throttling, the same answer as state 1.
  const std::pair<INT, BYTE> cases[] = {{1, PO_THROTTLE_NONE},     {2, PO_THROTTLE_ADAPTIVE}, {3, PO_THROTTLE_CONSTANT},
                                        {4, PO_THROTTLE_DEGRADE},  {0, PO_THROTTLE_NONE},     {5, PO_THROTTLE_NONE}};
  for (const auto& [state, throttle] : cases) {
    EXPECT_EQ(CZoltPseCPUSpeedforWinXP::DynamicThrottleOfState(state), throttle) << state;
  }
}

TEST_F(WinXPSpeed, FirmwarePerformanceControlCarriesTheState) {
  item.SetSupported(0x2);
  // The firmware's modes start at 0 and the item's states at 1, hence the added 1.
  EXPECT_EQ(item.GetCurrent(TRUE), static_cast<DWORD>(FirmwareMode()) + 1);
  item_fixture::SetLinePower(false);
  // On battery the second argument counts: state 3 is firmware mode 2.
  item.Apply(1, 3);
  EXPECT_EQ(FirmwareMode(), 2);
  // A firmware that took the state is a success.
  EXPECT_EQ(item.SetCurrent(TRUE, 4), 1u);
  // The call asked for the AC side while the machine ran on battery, and the firmware still took
  // state 4 as mode 3.
  EXPECT_EQ(FirmwareMode(), 3);
  notebook::FailFirmwareCalls("SM_SetCPUPerfControlStatus", 1);
  EXPECT_EQ(item.SetCurrent(TRUE, 2), 0u);
  EXPECT_EQ(FirmwareMode(), 3);
}

TEST_F(WinXPSpeed, WithoutFirmwareControlSetsNothingAndSucceeds) {
  item.SetSupported(0x100);
  const WORD before = FirmwareMode();
  // Picks a state whose firmware mode differs from the present one, so that a stray write would
  // show: mode 3 is state 4, in which case state 1 is tried instead. The call still answers 1.
  EXPECT_EQ(item.SetCurrent(TRUE, before == 3 ? 1 : 4), 1u);
  item.Apply(1, 1);
  EXPECT_EQ(FirmwareMode(), before);
}

class GSVSpeed : public item_fixture::ItemTest {
 protected:
  void Install(DWORD smiVersion) {
    // Each test calls this itself with the library version it needs; the default notebook from
    // SetUp is replaced. The version has to be in the profile before it is installed.
    notebook::Profile profile = notebook::ProfileNamed("windows-2000");
    profile.processorSpeed.smiVersion = smiVersion;
    // The qualified name is needed because this class's own Install hides the base one.
    ItemTest::Install(profile);
    gsv = std::make_unique<CZoltExtDllGSV>();
    // Installing a second time destroys the previous library wrapper, so the item must get the new
    // pointer before it is used again.
    item.SetGSV(gsv.get());
    item.SetSupported(0x20);
  }
  std::unique_ptr<CZoltExtDllGSV> gsv;
  CZoltPseCPUSpeedforGSV item;
};

TEST_F(GSVSpeed, SupportIsTwiceTheLibraryMode) {
  Install(0x900);
  EXPECT_EQ(item.IsSupported(), 2u);
  Install(0x901);
  EXPECT_EQ(item.IsSupported(), 4u);
}

TEST_F(GSVSpeed, AppliesBothStatesInOneUpdate) {
  Install(0x901);
  // Tests compare with a count taken beforehand, so updates made during installation don't matter.
  const unsigned updates = notebook::ProcessorSpeedUpdateCount();
  EXPECT_EQ(item.Apply(3, 2), 1u);
  EXPECT_EQ(notebook::ProcessorSpeedUpdateCount(), updates + 1);
  EXPECT_EQ(item.GetCurrent(TRUE), 3u);
  EXPECT_EQ(item.GetCurrent(FALSE), 2u);
  // Changes the DC state alone, from 2 to 4.
  EXPECT_EQ(item.SetCurrent(FALSE, 4), 1u);
  EXPECT_EQ(item.GetCurrent(FALSE), 4u);
}

TEST_F(GSVSpeed, SchemeWithAMissingTextAppliesNothing) {
  Install(0x901);
  PutText(kBalanced, u"CPU_SPEED_AC", u"3");
  const unsigned updates = notebook::ProcessorSpeedUpdateCount();
  // The AC text is there but the DC text is missing. As both states go out in one update, nothing
  // is sent at all, not even the valid AC state 3.
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 0u);
  EXPECT_EQ(notebook::ProcessorSpeedUpdateCount(), updates);
  PutText(kBalanced, u"CPU_SPEED_DC", u"1");
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 1u);
  EXPECT_EQ(item.GetCurrent(TRUE), 3u);
  EXPECT_EQ(item.GetCurrent(FALSE), 1u);
}

}  // namespace

/*
 * Checks CDisableCDRW against an emulated optical drive that is reached through a kernel driver
 * and a service. SaveOriginal asks the driver for the power state and records 1 or 0, and Apply
 * has the service switch the drive off. Restore compares the record with the present state and
 * sends a power-on, a power-off or nothing. Capability is settled in the constructor, so the
 * machine has to be prepared before the item is built, while the saving follows the drive's
 * present power.
 */
#include <gtest/gtest.h>

#include <string>

#include "batterylife/CDisableCDRW.h"
#include "emu/devices.h"
#include "emu/machine.h"
#include "notebook/dbc_service.h"
#include "notebook/named_profiles.h"
#include "notebook/optical_drives.h"
#include "notebook/state_keys.h"
#include "other_items_fixture.h"

namespace {

using other_items::Dword;
using other_items::kUserOriginal;

constexpr DWORD kPowerOnCode = 0x222548;

class DisableCDRW : public other_items::OtherItemTest {
 protected:
  void SetUp() override {
    OtherItemTest::SetUp();
    Enable(u"DisableCDRW");
    RunDbcService();
  }
  // The service switches the drive off from Windows 8 on.
  static void RunDbcService() {
    std::string error;
    ASSERT_TRUE(notebook::SetStateKey("dbc.state", "running", error)) << error;
  }
  // Counts the power-on requests since the log was last cleared, which tells a drive that was
  // switched on from one that was on already.
  static int PowerOnsSent() {
    int sent = 0;
    for (const auto& call : emu::devices::CallLog()) sent += call.code == kPowerOnCode ? 1 : 0;
    return sent;
  }
  static bool Powered() { return notebook::OpticalDrivesPowered(); }
};

TEST_F(DisableCDRW, SwitchesTheDriveOffAndPutsBackItsSavedPowerState) {
  enum class User { Nothing, SwitchesOn };
  struct Case {
    bool poweredAtOn;
    User duringMode;
    DWORD original;
    int powerOnsAtOff;
    bool poweredAfter;
  };
  // Restore acts only where record and drive differ. Record 1 with the drive off sends one
  // power-on, and with the drive already on it sends none. Record 0 with the drive on switches it
  // off again.
  const Case cases[] = {
      {true, User::Nothing, 1, 1, true},
      {false, User::Nothing, 0, 0, false},
      {false, User::SwitchesOn, 0, 0, false},  // switched off again, by the service
      {true, User::SwitchesOn, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "powered at on " << c.poweredAtOn << ", user " << static_cast<int>(c.duringMode));
    notebook::SetOpticalDrivesPowered(c.poweredAtOn);
    CDisableCDRW item;
    ASSERT_TRUE(item.IsCapable());
    ASSERT_TRUE(item.SaveOriginal());
    EXPECT_EQ(Dword(kUserOriginal, u"DisableCDRW"), c.original);
    EXPECT_TRUE(item.Apply());
    EXPECT_FALSE(Powered());
    if (c.duringMode == User::SwitchesOn) notebook::SetOpticalDrivesPowered(true);
    emu::devices::ClearCallLog();
    EXPECT_TRUE(item.Restore());
    EXPECT_EQ(PowerOnsSent(), c.powerOnsAtOff);
    EXPECT_EQ(Powered(), c.poweredAfter);
  }
}

TEST_F(DisableCDRW, ASavedValueOtherThanOneOrZeroAlwaysSendsThePowerOn) {
  CDisableCDRW item;
  // The drive is on already, and with a record of 1 that would mean no request. The value 2
  // matches neither state, so the power-on goes out regardless.
  ASSERT_TRUE(emu::registry::SetDword(kUserOriginal, u"DisableCDRW", 2));
  emu::devices::ClearCallLog();
  EXPECT_TRUE(item.Restore());
  EXPECT_EQ(PowerOnsSent(), 1);
  EXPECT_TRUE(Powered());
}

TEST_F(DisableCDRW, ARestoreWithNothingSavedChangesNothingAndFails) {
  CDisableCDRW item;
  notebook::SetOpticalDrivesPowered(false);
  emu::devices::ClearCallLog();
  EXPECT_FALSE(item.Restore());
  EXPECT_EQ(PowerOnsSent(), 0);
  EXPECT_FALSE(Powered());
}

TEST_F(DisableCDRW, ASaveThatCannotAskTheDriverOrWriteSavesNothingAndFails) {
  CDisableCDRW item;
  // Only the first call to the driver fails. The second save gets its answer and fails at the
  // registry write instead, so both causes are covered.
  emu::devices::FailNextCalls(u"KorrZtDrv", 1, ERROR_GEN_FAILURE);
  EXPECT_FALSE(item.SaveOriginal());
  EXPECT_EQ(Dword(kUserOriginal, u"DisableCDRW"), std::nullopt);
  emu::registry::FailKey(kUserOriginal, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(item.SaveOriginal());
}

TEST_F(DisableCDRW, APowerOffTheServiceRefusesFailsTheApply) {
  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("dbc.state", "stopped", error)) << error;
  notebook::Profile profile = notebook::DefaultProfile();
  profile.dbcService.installed = false;
  Install(profile);
  CDisableCDRW item;
  // The save passes without the service because it asks the driver. Only Apply depends on the
  // service.
  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_FALSE(item.Apply());
  EXPECT_TRUE(Powered());
}

TEST_F(DisableCDRW, NotEnabledItLeavesTheDriveOn) {
  CDisableCDRW item;
  ASSERT_TRUE(emu::registry::SetDword(other_items::kUserEbl, u"DisableCDRW", 0));
  EXPECT_TRUE(item.Apply());
  EXPECT_TRUE(Powered());
}

TEST_F(DisableCDRW, CapabilityIsDecidedOnceWhenTheItemIsBuilt) {
  struct Case {
    const char* profile;
    bool driveOnAtBuild;
    DWORD capabilities;
    bool nls;
    bool capable;
  };
  // The two capability values differ in bit 0x100, which stands for the optical-drive figures:
  // 0x30B has it and 0x20B does not. Without it the item is capable only through the NLS switch.
  const Case cases[] = {
      {"default", true, 0x30B, false, true},            // powered, in the bay
      {"fixed_optical", false, 0x30B, false, true},     // off: the bay is not asked
      {"fixed_optical", true, 0x30B, false, false},     // powered, not in the bay
      {"default", true, 0x20B, false, false},           // no optical-drive figures
      {"no_optical_drive", false, 0x30B, false, false}, // power not controllable
      {"default", true, 0x20B, true, true},             // the NLS switch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " caps " << c.capabilities << " nls " << c.nls);
    emu::ResetMachine();
    other_items::ComThread com;
    notebook::Profile profile = notebook::ProfileNamed(c.profile);
    profile.kernelDriver.powerCapabilities = c.capabilities;
    profile.nlsSwitch = c.nls;
    Install(profile);
    // Set before the item is built, because the constructor asks the bay only when the drive is
    // powered. For fixed_optical this alone turns the answer from capable to not capable.
    notebook::SetOpticalDrivesPowered(c.driveOnAtBuild);
    CDisableCDRW item;
    EXPECT_EQ(item.IsCapable() != FALSE, c.capable);
    // The drive's later state does not change the answer.
    notebook::SetOpticalDrivesPowered(!c.driveOnAtBuild);
    EXPECT_EQ(item.IsCapable() != FALSE, c.capable);
  }
}

TEST_F(DisableCDRW, TheSavingIsTheDrivesFigureWhileItIsPoweredAndReported) {
  CDisableCDRW item;
  EXPECT_TRUE(item.IsEstimable());
  // The bay drive is a writer: figure 15 in units of 10.
  EXPECT_EQ(item.GetSavedPower(), 150u);
  notebook::SetOpticalDrivesPowered(false);
  EXPECT_EQ(item.GetSavedPower(), 0u);

  notebook::Profile profile = notebook::DefaultProfile();
  profile.kernelDriver.powerCapabilities = 0x20B;
  profile.nlsSwitch = true;
  Install(profile);
  notebook::SetOpticalDrivesPowered(true);
  // The item was built on the earlier machine and stays capable. Whether it can estimate is asked
  // anew: bit 0x100 is gone, so the saving is 0 although the drive is powered.
  EXPECT_TRUE(item.IsCapable());
  EXPECT_FALSE(item.IsEstimable());
  EXPECT_EQ(item.GetSavedPower(), 0u);
}

}  // namespace

// The C4, automatic optical-drive, GPU-switch and turbo items, and the NLS
// switch that makes them supported.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "control/CZoltCtrl.h"
#include "emu/devices.h"
#include "emu/machine.h"
#include "control/RegistrySettings.h"
#include "item_fixture.h"
#include "items/CZoltPseAutoOddDisabling.h"
#include "items/CZoltPseC4.h"
#include "items/CZoltPseCpuTurbo.h"
#include "items/CZoltPseGpuSwitch.h"
#include "notebook/kernel_driver.h"
#include "platform/CZoltKorrZtDrv.h"
#include "platform/KorrZtDrvControlCodes.h"
#include "settings/CSandyBridgeTurboBoost.h"

namespace {

using item_fixture::kBalanced;

bool C4On() { return notebook::CurrentKernelDriverState().c4On; }
// The whole state is read, one flag changed and the whole written back, so the driver's other
// settings survive.
void SetC4(bool on) {
  notebook::KernelDriverState state = notebook::CurrentKernelDriverState();
  state.c4On = on;
  notebook::SetKernelDriverState(state);
}
// Counts just the set requests in the call log; the reads an item makes before it writes do not
// count. Clear the log first to count from a known point.
size_t C4Writes() {
  size_t writes = 0;
  for (const auto& call : emu::devices::CallLog()) writes += call.code == IOCTL_KZT_C4_SET ? 1 : 0;
  return writes;
}

// The item gets a raw pointer to the driver. The driver is declared first, so it is destroyed
// after the item that points to it.
class C4Item : public item_fixture::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    driver = std::make_unique<CZoltKorrZtDrv>();
    item.SetKernelDriver(driver.get());
    item.SetSupported(1);
  }
  std::unique_ptr<CZoltKorrZtDrv> driver;
  CZoltPseC4 item;
};

TEST_F(C4Item, ApplyWritesOnlyAWordThatDiffers) {
  SetC4(false);
  emu::devices::ClearCallLog();
  // On line power the first argument counts, so this turns C4 on with one write. The repeat below
  // finds the word already 1, and the count stays at 1.
  item.Apply(1, 0);
  EXPECT_TRUE(C4On());
  EXPECT_EQ(C4Writes(), 1u);
  item.Apply(1, 0);
  EXPECT_EQ(C4Writes(), 1u);
  // Without line power the second argument counts, here 7.
  item_fixture::SetLinePower(false);
  item.Apply(1, 7);  // anything but 1 is off
  EXPECT_FALSE(C4On());
}

TEST_F(C4Item, CurrentAndSetFollowTheDriver) {
  SetC4(true);
  EXPECT_EQ(item.GetCurrent(TRUE), 1u);
  // The answer 1 means success even when the value was already held, as here, where C4 is on from
  // the start.
  EXPECT_EQ(item.SetCurrent(TRUE, 1), 1u);
  EXPECT_EQ(item.SetCurrent(TRUE, 0), 1u);
  EXPECT_EQ(item.GetCurrent(TRUE), 0u);
  // The scheme holds its values as text. The test runs on line power, so the "1" of C4_AC is
  // applied and the "0" of C4_DC is not.
  PutText(kBalanced, u"C4_AC", u"1");
  PutText(kBalanced, u"C4_DC", u"0");
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 1u);
  EXPECT_TRUE(C4On());
}

TEST_F(C4Item, UnsupportedTouchesNothing) {
  CZoltPseC4 unsupported;
  unsupported.SetKernelDriver(driver.get());
  unsupported.SetSupported(0);
  SetC4(true);
  // Clearing comes after SetC4, so the empty log at the end speaks for the unsupported item's
  // calls alone.
  emu::devices::ClearCallLog();
  unsupported.Apply(0, 0);
  EXPECT_EQ(unsupported.GetCurrent(TRUE), 0u);
  EXPECT_EQ(unsupported.SetCurrent(TRUE, 0), 0u);
  EXPECT_EQ(unsupported.ApplySchemeNow(kBalanced), 0u);
  EXPECT_TRUE(emu::devices::CallLog().empty());
}

TEST_F(C4Item, ShortAnswerOfTheReadNeverLeadsToAWrite) {
  // This replaces the driver's device by one that answers with no error and a count of 2 but fills
  // in nothing. The item must not take such a short read for a real state to compare with, so
  // neither SetCurrent nor Apply may go on to write.
  emu::devices::RegisterDevice(notebook::kKernelDriverDevice,
                               [](DWORD, std::span<const BYTE>, std::span<BYTE>) {
                                 return emu::devices::ControlAnswer{0, 2};
                               });
  emu::devices::ClearCallLog();
  EXPECT_EQ(item.SetCurrent(TRUE, 1), 0u);
  item.Apply(1, 1);
  EXPECT_EQ(C4Writes(), 0u);
}

class AutoOddItem : public item_fixture::ItemTest {};

TEST_F(AutoOddItem, CarriesTheDataSetting) {
  CZoltPseAutoOddDisabling item;
  item.SetSupported(1);
  EXPECT_EQ(item.GetCurrent(TRUE), 1u);  // the setting's default
  // From here on the notebook runs on battery, so Apply takes its second argument, and the scheme
  // below takes AUTO_ODD_DC.
  item_fixture::SetLinePower(false);
  item.Apply(1, 0);
  // The 7 is what the read answers when the value is missing. Getting 0 therefore proves that
  // Apply stored a 0.
  EXPECT_EQ(ReadDataDword(u"AutomaticOddDisable", 7), 0u);
  EXPECT_EQ(item.SetCurrent(TRUE, 1), 1u);
  // Written with TRUE and read with FALSE, the value is the same: one setting serves both.
  EXPECT_EQ(item.GetCurrent(FALSE), 1u);
  PutText(kBalanced, u"AUTO_ODD_AC", u"1");
  PutText(kBalanced, u"AUTO_ODD_DC", u"0");
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 1u);
  // The "0" for battery power has replaced the 1 that SetCurrent stored above.
  EXPECT_EQ(ReadDataDword(u"AutomaticOddDisable", 7), 0u);
}

TEST_F(AutoOddItem, UnsupportedWritesNothing) {
  CZoltPseAutoOddDisabling item;
  item.SetSupported(0);
  item.Apply(0, 0);
  EXPECT_EQ(item.SetCurrent(TRUE, 0), 0u);
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 0u);
  EXPECT_EQ(item.GetCurrent(TRUE), 0u);
  // The fallback 7 comes back, so none of the calls above created the value.
  EXPECT_EQ(ReadDataDword(u"AutomaticOddDisable", 7), 7u);
}

// A new item starts unsupported and answers 0. Once supported it reports success for both calls,
// yet GetCurrent still answers 0, so a 1 from SetCurrent does not mean that the value can be read
// back.
TEST_F(AutoOddItem, GpuSwitchOnlyStoresItsValue) {
  CZoltPseGpuSwitch item;
  EXPECT_EQ(item.SetCurrent(TRUE, 1), 0u);
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 0u);
  item.SetSupported(1);
  EXPECT_EQ(item.SetCurrent(TRUE, 1), 1u);
  EXPECT_EQ(item.ApplySchemeNow(kBalanced), 1u);
  EXPECT_EQ(item.GetCurrent(TRUE), 0u);
}

// The turbo object keeps working through the controller it was given by raw pointer, while the
// item owns the turbo object. The controller is declared before the item so that it is destroyed
// last.
class TurboItem : public item_fixture::ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    controller = std::make_unique<CZoltCtrl>();
    controller->Initialize();
    auto turbo = std::make_unique<CSandyBridgeTurboBoost>(controller.get());
    // The ratios are read before the item takes ownership, because the local pointer is empty
    // after the move.
    turbo->ReadRatios();
    item = std::make_unique<CZoltPseCpuTurbo>(std::move(turbo));
  }
  // The bit has the inverse sense: set means turbo is off, clear means it is on.
  static bool TurboOff() { return (notebook::CurrentKernelDriverState().fanControlWord & KZT_FAN_WORD_TURBO_OFF) != 0; }
  std::unique_ptr<CZoltCtrl> controller;
  std::unique_ptr<CZoltPseCpuTurbo> item;
};

TEST_F(TurboItem, OneSwitchesTurboOnAnythingElseOff) {
  item->SetSupported(1);
  EXPECT_EQ(item->SetCurrent(TRUE, 0), 1u);
  EXPECT_TRUE(TurboOff());
  EXPECT_EQ(item->GetCurrent(TRUE), 0u);
  EXPECT_EQ(item->SetCurrent(TRUE, 1), 1u);
  EXPECT_FALSE(TurboOff());
  EXPECT_EQ(item->GetCurrent(TRUE), 1u);
  item_fixture::SetLinePower(false);
  // On battery the 2 is chosen, and as it is not 1 turbo goes off. The scheme below then picks
  // CPU_TURBO_DC, "1", and turns it on again.
  item->Apply(1, 2);
  EXPECT_TRUE(TurboOff());
  PutText(kBalanced, u"CPU_TURBO_AC", u"0");
  PutText(kBalanced, u"CPU_TURBO_DC", u"1");
  EXPECT_EQ(item->ApplySchemeNow(kBalanced), 1u);
  EXPECT_FALSE(TurboOff());
}

TEST_F(TurboItem, UnsupportedSwitchesNothing) {
  item->SetSupported(0);
  EXPECT_EQ(item->SetCurrent(TRUE, 0), 0u);
  EXPECT_EQ(item->ApplySchemeNow(kBalanced), 0u);
  item->Apply(0, 0);
  EXPECT_FALSE(TurboOff());
  // Turbo is on at this point, as the line above shows; the 0 is the answer of an unsupported
  // item, not the state of the hardware.
  EXPECT_EQ(item->GetCurrent(TRUE), 0u);
}

TEST(NLSSupport, TheSwitchMakesTheFourItemsSupportedWhateverIsPassed) {
  notebook::Profile profile = notebook::DefaultProfile();
  for (const bool nls : {false, true}) {
    profile.nlsSwitch = nls;
    // There is no fixture here, so each round resets the machine and installs the profile before
    // it builds the items, which then meet the switch of that round.
    emu::ResetMachine();
    notebook::Install(profile);
    CZoltPseC4 c4;
    CZoltPseAutoOddDisabling autoOdd;
    CZoltPseGpuSwitch gpuSwitch;
    CZoltCtrl controller;
    CZoltPseCpuTurbo turbo(&controller);
    for (CZoltPSExtItem* item : std::initializer_list<CZoltPSExtItem*>{&c4, &autoOdd, &gpuSwitch, &turbo}) {
      // SetSupported answers the support that results, not the one asked for: with the switch on,
      // passing 0 still gives 1.
      EXPECT_EQ(item->SetSupported(0), nls ? 1u : 0u) << typeid(*item).name();
      EXPECT_EQ(item->IsSupported(), nls ? 1u : 0u) << typeid(*item).name();
    }
  }
}

}  // namespace

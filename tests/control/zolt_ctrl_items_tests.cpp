// Initialize on each kind of machine: which class fills each of the twelve
// extension-item places, what support each accepted, and the facts around them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <typeindex>

#include "control/CZoltCtrl.h"
#include "items/CZoltPSExtItem.h"
#include "items/CZoltPseAutoOddDisabling.h"
#include "items/CZoltPseC4.h"
#include "items/CZoltPseCPUSpeedforGSV.h"
#include "items/CZoltPseCPUSpeedforWinXP.h"
#include "items/CZoltPseCpuTurbo.h"
#include "items/CZoltPseFANSpeed.h"
#include "items/CZoltPseGpuSwitch.h"
#include "items/CZoltPseIdleTime.h"
#include "items/CZoltPseLCDBright.h"
#include "items/CZoltPseLCDBrightIdle.h"
#include "items/CZoltPseLCDBrightOS.h"
#include "items/CZoltPseOptiScheme.h"
#include "items/CZoltPseRefreshRateIdle.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"

namespace {

using Classes = std::array<std::type_index, CZoltCtrl::kItemCount>;

// Stands for a place that got no special class. The comparison with typeid(*item) is exact, so a
// derived item never counts as plain.
const std::type_index kPlain = typeid(CZoltPSExtItem);

// One machine and what Initialize must make of it. The profile name also becomes the test's name,
// so it has to be unique in the table.
struct TableCase {
  const char* profile;
  Classes classes;
  // Brightness support, processor-speed capabilities, fan-control modes, fan
  // capabilities, C4, automatic optical drive, GPU switch, turbo.
  std::array<DWORD, 8> facts;
  DWORD airplaneCapable;
};

// The position in this list is the place number. CZoltPseIdleTime stands at both 5 and 7, so only
// the checks on the other places notice a shifted order.
const Classes kDefaultClasses = {typeid(CZoltPseLCDBrightOS),     typeid(CZoltPseCPUSpeedforWinXP),
                                 typeid(CZoltPseOptiScheme),      typeid(CZoltPseFANSpeed),
                                 typeid(CZoltPseLCDBrightIdle),   typeid(CZoltPseIdleTime),
                                 typeid(CZoltPseRefreshRateIdle), typeid(CZoltPseIdleTime),
                                 typeid(CZoltPseC4),              typeid(CZoltPseAutoOddDisabling),
                                 typeid(CZoltPseGpuSwitch),       typeid(CZoltPseCpuTurbo)};

// Works on its own copy, so kDefaultClasses stays as it is for the next row. A place named twice
// takes the last type, and place is not range-checked: it must lie between 0 and kItemCount - 1.
Classes With(Classes classes, std::initializer_list<std::pair<int, std::type_index>> changes) {
  for (const auto& [place, type] : changes) classes[place] = type;
  return classes;
}

class ZoltCtrlItemTable : public testing::TestWithParam<TableCase> {};

TEST_P(ZoltCtrlItemTable, EachPlaceGetsTheClassTheMachineAllows) {
  const TableCase& c = GetParam();
  // The machine has to stand before the controller is built and initialized, since the expected
  // classes and facts depend on it.
  notebook::Install(notebook::ProfileNamed(c.profile));
  // As on the host's dispatch threads, which the drive bay's WMI queries need.
  ASSERT_GE(CoInitializeEx(nullptr, COINIT_MULTITHREADED), 0);
  CZoltCtrl controller;
  controller.Initialize();
  // Pairs with the successful CoInitializeEx above. The checks below and the controller's
  // destructor run after this call.
  CoUninitialize();
  for (int place = 0; place < CZoltCtrl::kItemCount; ++place) {
    CZoltPSExtItem* item = controller.GetItem(place);
    // An ASSERT, because the next line dereferences the item.
    ASSERT_NE(item, nullptr) << place;
    // Dereferencing gives the class of the object itself; typeid(item) would name the pointer type
    // for every place.
    EXPECT_EQ(std::type_index(typeid(*item)), c.classes[place]) << "place " << place;
  }
  // The order must match the one listed at TableCase::facts, as the two arrays are compared
  // position by position.
  const std::array<DWORD, 8> facts = {controller.GetBrightnessSupport(),  controller.GetCpuSpeedCapabilitiesFact(),
                                      controller.GetFanControlModes(),    controller.GetFanCapabilities(),
                                      controller.GetC4Support(),          controller.GetAutoOddSupport(),
                                      controller.GetGpuSwitchSupport(),   controller.GetTurboSupport()};
  EXPECT_EQ(facts, c.facts);
  EXPECT_EQ(controller.IsAirplaneModeCapable(), c.airplaneCapable);
  // The stored support of places 4 to 7 follows the table, not the controller's facts.
  EXPECT_EQ(controller.GetItem(5)->IsSupported(), c.classes[5] == kPlain ? 0u : 30u);
  EXPECT_EQ(controller.GetItem(7)->IsSupported(), c.classes[7] == kPlain ? 0u : 30u);
  // Place 4 stores the brightness support itself: 7 on the default machine, while in
  // "no_brightness" the place is plain and stores 0.
  EXPECT_EQ(controller.GetItem(4)->IsSupported(), c.classes[4] == kPlain ? 0u : c.facts[0]);
  EXPECT_EQ(controller.GetItem(6)->IsSupported(), c.classes[6] == kPlain ? 0u : controller.GetRefreshRateMask());
}

// Each row states only its difference from the default classes, but all of its facts. Classes and
// facts can move apart: "fixed_optical" turns the sixth fact from 1 to 0 while place 9 keeps
// CZoltPseAutoOddDisabling, and "no_brightness" makes place 5 plain but leaves place 7 with the
// same class as before.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ZoltCtrlItemTable,
    testing::Values(
        TableCase{"default", kDefaultClasses, {7, 0x100, 4, 7, 1, 1, 0, 1}, 1},
        TableCase{"lcd_mismatch", With(kDefaultClasses, {{0, typeid(CZoltPseLCDBright)}}), {7, 0x100, 4, 7, 1, 1, 0, 1}, 1},
        TableCase{"no_brightness", With(kDefaultClasses, {{0, kPlain}, {4, kPlain}, {5, kPlain}}),
                  {0, 0x100, 4, 7, 1, 1, 0, 1}, 1},
        TableCase{"no_fan", With(kDefaultClasses, {{2, kPlain}, {3, kPlain}}), {7, 0x100, 0, 0, 1, 1, 0, 1}, 1},
        TableCase{"no_switches", kDefaultClasses, {7, 0x100, 4, 7, 1, 1, 0, 1}, 0},
        // A powered drive outside the bay: automatic optical-drive disabling has nothing to switch.
        TableCase{"fixed_optical", kDefaultClasses, {7, 0x100, 4, 7, 1, 0, 0, 1}, 1},
        // Before XP the LCD driver offers no levels and the processor-speed library decides place 1.
        TableCase{"windows_2000",
                  With(kDefaultClasses, {{0, typeid(CZoltPseLCDBright)}, {1, typeid(CZoltPseCPUSpeedforGSV)}}),
                  {7, 0x20, 4, 7, 1, 1, 0, 1}, 1},
        // Without the firmware library: no brightness and no fan, but the NLS
        // switch makes airplane mode switchable and forces the support of places 8 to 11.
        TableCase{"nls_no_firmware",
                  With(kDefaultClasses, {{0, kPlain}, {3, kPlain}, {4, kPlain}, {5, kPlain}}),
                  {0, 0x100, 4, 0, 1, 1, 1, 1}, 1}),
    [](const auto& tc) {
      std::string name = tc.param.profile;
      // Test names may hold only letters, digits and underscores, so a profile called "a-b" would
      // be listed as "a_b".
      for (char& ch : name) ch = ch == '-' ? '_' : ch;
      return name;
    });

TEST(ZoltCtrlFacts, TheFirmwareAndDriverFactsOfTheDefaultNotebook) {
  notebook::Install(notebook::DefaultProfile());
  CZoltCtrl controller;
  controller.Initialize();
  EXPECT_EQ(controller.GetSoundStatus(), 3u);
  EXPECT_EQ(controller.GetCDRomStatus(), 1u);
  EXPECT_EQ(controller.GetPCIBusPowerSavingValue(), 2u);
  EXPECT_EQ(controller.GetUSBPortPowerSetting(), 0u);
  EXPECT_EQ(controller.IsKeyboardLightCapable(), 1u);
  EXPECT_EQ(controller.GetKernelDriverFlag(), 1u);
  EXPECT_EQ(controller.GetRefreshRateCount(), 2u);
  // Mask 5 has bits 0 and 2 set, two bits for the count of 2 above.
  EXPECT_EQ(controller.GetRefreshRateMask(), 5u);
  EXPECT_EQ(controller.GetPowerCapabilities().SystemBatteriesPresent, 1);
  EXPECT_EQ(controller.IsWebAccessDisabled(), 0u);
  EXPECT_EQ(controller.GetDelayStartupFact(), 0u);
}

// Takes away both sources at once. Airplane mode is not capable here, whereas the
// "nls_no_firmware" row reaches 1 without the firmware library through the NLS switch.
TEST(ZoltCtrlFacts, WithoutFirmwareLibraryOrKernelDriverEveryFactIsZero) {
  // The profile is a copy, changed before Install; later changes to it would need another Install.
  notebook::Profile profile = notebook::DefaultProfile();
  profile.firmware.installed = false;
  profile.kernelDriver.present = false;
  notebook::Install(profile);
  CZoltCtrl controller;
  controller.Initialize();
  for (DWORD fact : {controller.GetSoundStatus(), controller.GetCDRomStatus(), controller.GetUSBPortPowerSetting(),
                     controller.GetPCIBusPowerSavingValue(), controller.GetKernelDriverFlag(),
                     controller.GetTurboSupport(), controller.GetC4Support(), controller.IsSwitchPresent(),
                     controller.IsAirplaneModeCapable(), controller.GetFanControlModes()}) {
    EXPECT_EQ(fact, 0u);
  }
  // Lacking support changes the class in a place but never leaves the place empty.
  for (int place = 0; place < CZoltCtrl::kItemCount; ++place) EXPECT_NE(controller.GetItem(place), nullptr);
}

}  // namespace

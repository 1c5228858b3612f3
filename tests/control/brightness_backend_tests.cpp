// The display-brightness back-ends and the factory that picks one per machine.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <typeindex>
#include <vector>

#include "control/CZoltBrelixBrightness.h"
#include "control/CZoltInvalidBrightness.h"
#include "control/CZoltOSBrightness.h"
#include "control/CZoltWmiBrightness.h"
#include "control/CreateBrightnessBackEnd.h"
#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/sysinfo.h"
#include "emu/wmi.h"
#include "notebook/firmware_library.h"
#include "notebook/notebook.h"
#include "settings/WmiBrightnessLevels.h"
#include "win_com.h"
#include "win_powrprof.h"

namespace {

constexpr char16_t kWmi[] = u"root\\wmi";

// The display's brightness classes as a test provides them: the levels, the
// current percentage and the sets the method received.
struct WmiPanel {
  std::vector<BYTE> levels;
  BYTE current = 0;
  // One (brightness, timeout) pair per method call, in call order.
  std::vector<std::pair<BYTE, DWORD>> sets;
  // Atomic because the parallel test may enumerate from several threads at once.
  std::atomic<int> queries{0};
};

// The notebook's own panel classes give way to the test's.
void RemoveWmiPanel() {
  // With both classes gone, a test that never calls RegisterWmiPanel runs as a machine without WMI
  // brightness.
  emu::wmi::RemoveClass(kWmi, u"WmiMonitorBrightness");
  emu::wmi::RemoveClass(kWmi, u"WmiMonitorBrightnessMethods");
}

// The callbacks hold their own shared_ptr copies, so the panel lives as long as the classes stay
// registered, even after the fixture has gone.
void RegisterWmiPanel(const std::shared_ptr<WmiPanel>& panel) {
  emu::wmi::RegisterClass({kWmi, u"WmiMonitorBrightness", [panel] {
                             ++panel->queries;
                             // Built afresh at each enumeration, so levels or a percentage changed
                             // after registration show in the next query.
                             return std::vector<emu::wmi::Instance>{
                                 {u"WmiMonitorBrightness.InstanceName=\"PANEL\"",
                                  {{u"CurrentBrightness", panel->current},
                                   {u"Level", panel->levels},
                                   {u"Levels", static_cast<DWORD>(panel->levels.size())}}}};
                           }});
  // The defaults also fix the parameter types: a DWORD timeout and a BYTE brightness.
  emu::wmi::Method set{u"WmiSetBrightness",
                       {{u"Timeout", DWORD{0}}, {u"Brightness", BYTE{0}}},
                       [panel](const emu::wmi::Instance&, const std::vector<emu::wmi::Property>& in,
                               std::vector<emu::wmi::Property>&) -> LONG {
                         BYTE brightness = 0;
                         DWORD timeout = 0;
                         // Parameters are matched by name, so their order does not matter, and one
                         // that is missing is recorded as 0. std::get throws if a value has
                         // another type than the one declared above.
                         for (const auto& p : in) {
                           if (p.name == u"Brightness") brightness = std::get<BYTE>(p.value);
                           if (p.name == u"Timeout") timeout = std::get<DWORD>(p.value);
                         }
                         panel->sets.emplace_back(brightness, timeout);
                         // Makes the next query report the percentage just set, as a panel that
                         // obeyed would.
                         panel->current = brightness;
                         return S_OK;
                       }};
  emu::wmi::RegisterClass({kWmi,
                           u"WmiMonitorBrightnessMethods",
                           [] {
                             // The instance has no properties; it exists so that the method has an
                             // object to be called on.
                             return std::vector<emu::wmi::Instance>{
                                 {u"WmiMonitorBrightnessMethods.InstanceName=\"PANEL\"", {}}};
                           },
                           {set}});
}

class BrightnessBackEnd : public testing::Test {
 protected:
  void SetUp() override {
    // The profile goes in first because it brings the notebook's own panel classes; removing them
    // before the install would leave them in place for the test.
    notebook::Install(notebook::DefaultProfile());
    RemoveWmiPanel();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    // The level list is shared by the whole process and is loaded on demand only when empty.
    // Levels left by an earlier test would therefore hide this test's panel.
    ReplaceWmiBrightnessLevels(CUIntArray());
  }
  void TearDown() override {
    ReplaceWmiBrightnessLevels(CUIntArray());
    CoUninitialize();
  }
  std::shared_ptr<WmiPanel> panel = std::make_shared<WmiPanel>();
};

TEST_F(BrightnessBackEnd, WmiLevelListHoldsThePercentagesInWmiOrder) {
  panel->levels = {0, 20, 40, 60, 80, 100};
  RegisterWmiPanel(panel);
  EXPECT_TRUE(LoadWmiBrightnessLevels());
  const CUIntArray levels = CopyWmiBrightnessLevels();
  // Must stop the test on a mismatch, since a longer list would make the loop read past the end of
  // the panel's levels.
  ASSERT_EQ(levels.GetSize(), 6);
  for (INT_PTR i = 0; i < levels.GetSize(); ++i) EXPECT_EQ(levels[i], panel->levels[static_cast<size_t>(i)]) << i;
}

TEST_F(BrightnessBackEnd, ParallelFirstUsesFillTheListOnce) {
  panel->levels = {0, 20, 40, 60, 80, 100};
  RegisterWmiPanel(panel);
  std::vector<std::thread> threads;
  std::atomic<int> complete{0};
  for (int i = 0; i < 4; ++i) {
    // COM is initialised per thread, so each worker enters and leaves the multithreaded apartment
    // itself. Results go into an atomic counter and are checked on the main thread after the
    // joins.
    threads.emplace_back([&complete] {
      CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      if (CopyWmiBrightnessLevelsLoadedWhenEmpty().GetSize() == 6) ++complete;
      CoUninitialize();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(complete.load(), 4);
  // Four callers but one query: a caller that finds the list being filled must wait for it and
  // neither load it again nor return a partial copy.
  EXPECT_EQ(panel->queries.load(), 1);
}

TEST_F(BrightnessBackEnd, WithoutWmiTheListStaysEmptyAndTheBackEndFails) {
  ReplaceWmiBrightnessLevels(CUIntArray());
  EXPECT_FALSE(LoadWmiBrightnessLevels());
  EXPECT_TRUE(CopyWmiBrightnessLevels().IsEmpty());
  // SetUp removed the panel classes and none are registered here, so the back-end has no
  // percentages to map a level to.
  CZoltWmiBrightness wmi;
  DWORD level = 9;
  EXPECT_EQ(wmi.GetLevelCount(), 0u);
  EXPECT_FALSE(wmi.GetLevel(&level));
  EXPECT_FALSE(wmi.SetLevel(1));
}

TEST_F(BrightnessBackEnd, WmiLevelsAreStepsOfItsPercentages) {
  panel->levels = {0, 20, 40, 60, 80, 100};
  // 65 is not in the list. It lies between 60 at index 3 and 80 at index 4, and is reported as
  // level 3.
  panel->current = 65;
  RegisterWmiPanel(panel);
  CZoltWmiBrightness wmi;
  EXPECT_EQ(wmi.GetLevelCount(), 6u);
  DWORD level = 0;
  ASSERT_TRUE(wmi.GetLevel(&level));
  EXPECT_EQ(level, 3u);
  // The comparison is made between levels, not percentages: 65 already counts as level 3, so the
  // panel stays at 65 and is not moved to 60.
  EXPECT_TRUE(wmi.SetLevel(3));
  EXPECT_TRUE(panel->sets.empty());  // already shown: no call
  EXPECT_TRUE(wmi.SetLevel(5));
  ASSERT_EQ(panel->sets.size(), 1u);
  // Level 5 is sent as the percentage at index 5, which is 100.
  EXPECT_EQ(panel->sets[0], std::make_pair(BYTE{100}, DWORD{0xFFFFFFFF}));
}

TEST_F(BrightnessBackEnd, FirmwareCarriesTheLevel) {
  CZoltBrelixBrightness firmware;
  EXPECT_EQ(firmware.GetLevelCount(), 8u);
  EXPECT_TRUE(firmware.SetLevel(6));
  // The level reaches the firmware unchanged, with no percentage in between.
  EXPECT_EQ(notebook::GetFirmwareState().brightness, 6);
  DWORD level = 0;
  ASSERT_TRUE(firmware.GetLevel(&level));
  EXPECT_EQ(level, 6u);
}

TEST_F(BrightnessBackEnd, OperatingSystemCarriesTheLevelOfThePowerSource) {
  // The same scheme as the string made active below, so the check further down reads the scheme
  // that SetLevel writes to.
  const GUID balanced = {0x381B4222, 0xF694, 0x41F0, {0x96, 0x85, 0xFF, 0x5B, 0xB2, 0x60, 0xDF, 0x2E}};
  emu::power::SetActiveScheme(u"381B4222-F694-41F0-9685-FF5BB260DF2E");
  SYSTEM_POWER_STATUS battery = {};
  // 0 means no mains power, so the level must go into the scheme's battery (Dc) value.
  battery.ACLineStatus = 0;
  emu::sysinfo::SetPowerStatus(battery);
  CZoltOSBrightness os;
  EXPECT_EQ(os.GetLevelCount(), 8u);  // the eight steps of a firmware with levels 0 to 7
  EXPECT_TRUE(os.SetLevel(2));
  // Level 2 is stored as 50 percent, not as the plain share 2/7, about 29. Reading the level must
  // map 50 back to 2.
  EXPECT_EQ(emu::powrprof::SchemeValue(emu::powrprof::Line::Dc, balanced, GUID_VIDEO_SUBGROUP,
                                       GUID_DEVICE_POWER_POLICY_VIDEO_BRIGHTNESS),
            50u);
  DWORD level = 0;
  ASSERT_TRUE(os.GetLevel(&level));
  EXPECT_EQ(level, 2u);
}

TEST_F(BrightnessBackEnd, InvalidOffersNothing) {
  CZoltInvalidBrightness none;
  DWORD level = 0;
  EXPECT_EQ(none.GetLevelCount(), 0u);
  EXPECT_FALSE(none.GetLevel(&level));
  // With a count of 0 no level is in range, so even level 0 is refused.
  EXPECT_FALSE(none.SetLevel(0));
}

// The factory's choice. The operating system's version and the firmware's
// highest level are read once per process, so each machine runs in a process of its own.
struct MachineCase {
  // Becomes part of the test's name, where GoogleTest allows only letters, digits and underscores.
  const char* name;
  DWORD major;
  DWORD minor;
  BYTE productType;
  bool firmware;
  bool firmwareBrightness;
  std::vector<BYTE> wmiLevels;  // none: no WMI brightness classes
  int expected;                 // index into kBackEnds
};

// The child process reports its back-end as an index into this array through its exit code.
// Reordering the entries changes what each case's expected number means.
const std::type_index kBackEnds[] = {typeid(CZoltOSBrightness), typeid(CZoltWmiBrightness),
                                     typeid(CZoltBrelixBrightness), typeid(CZoltInvalidBrightness)};
// Eight entries match the eight levels of the firmware, so WMI can stand in for it; the eleven of
// the other list do not.
const std::vector<BYTE> kEightLevels = {5, 15, 25, 40, 55, 70, 85, 100};
const std::vector<BYTE> kElevenLevels = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

class BrightnessFactory : public testing::TestWithParam<MachineCase> {};

TEST_P(BrightnessFactory, PicksTheRouteTheMachineCarries) {
  // This style runs the test program anew for the child, so values read once per process start
  // unread. A plain fork would inherit whatever an earlier test had caused to be read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const MachineCase& c = GetParam();
  // Profile, version and panel must all be in place before the factory runs, because it reads them
  // to choose. If no type matches, found stays -1 and the exit code equals none of the expected
  // indexes.
  EXPECT_EXIT(
      {
        notebook::Profile profile = notebook::DefaultProfile();
        profile.firmware.installed = c.firmware;
        profile.firmware.brightnessControl = c.firmwareBrightness;
        notebook::Install(profile);
        RemoveWmiPanel();
        emu::sysinfo::Version version;
        version.major = c.major;
        version.minor = c.minor;
        version.productType = c.productType;
        emu::sysinfo::SetVersion(version);
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        auto panel = std::make_shared<WmiPanel>();
        panel->levels = c.wmiLevels;
        if (!c.wmiLevels.empty()) RegisterWmiPanel(panel);
        const std::unique_ptr<CZoltBrightness> backEnd = CreateBrightnessBackEnd();
        const CZoltBrightness& made = *backEnd;
        int found = -1;
        for (int i = 0; i < 4; ++i) {
          // typeid on a reference to a polymorphic object gives the type of the object made, not
          // of the base class.
          if (std::type_index(typeid(made)) == kBackEnds[i]) found = i;
        }
        std::exit(found);
      },
      testing::ExitedWithCode(c.expected), "");
}

// A 6.1 workstation or a later client gets the operating system route even without firmware. The
// others need firmware brightness: WMI is taken if its level count matches, the firmware itself if
// not. Without firmware brightness the result is the invalid back-end, even when WMI offers eight
// levels.
INSTANTIATE_TEST_SUITE_P(
    Machines, BrightnessFactory,
    testing::Values(MachineCase{"Windows8Client", 6, 2, VER_NT_WORKSTATION, true, true, kEightLevels, 0},
                    MachineCase{"Windows7ClientWithoutFirmware", 6, 1, VER_NT_WORKSTATION, false, false, {}, 0},
                    MachineCase{"Windows7ServerWmiMatchingFirmware", 6, 1, VER_NT_SERVER, true, true, kEightLevels, 1},
                    MachineCase{"VistaWmiMatchingFirmware", 6, 0, VER_NT_WORKSTATION, true, true, kEightLevels, 1},
                    MachineCase{"VistaWmiWithOtherLevels", 6, 0, VER_NT_WORKSTATION, true, true, kElevenLevels, 2},
                    MachineCase{"VistaWithoutWmi", 6, 0, VER_NT_WORKSTATION, true, true, {}, 2},
                    MachineCase{"VistaWithoutFirmwareLibrary", 6, 0, VER_NT_WORKSTATION, false, false, kEightLevels,
                                3},
                    MachineCase{"VistaFirmwareWithoutBrightness", 6, 0, VER_NT_WORKSTATION, true, false, kEightLevels,
                                3}),
    [](const testing::TestParamInfo<MachineCase>& machine) { return std::string(machine.param.name); });

}  // namespace

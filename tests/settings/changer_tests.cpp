// The step tables of the processor-speed and brightness changers, and how the
// changers are chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "emu/clock.h"
#include "emu/registry.h"
#include "emu/sysinfo.h"
#include "notebook/firmware_library.h"
#include "platform/COSVersion.h"
#include "settings/C16StepsBrightnessChanger.h"
#include "settings/C8StepsBrightnessChanger.h"
#include "settings/CCpuSpeedChangerPattern1.h"
#include "settings/CCpuSpeedChangerPattern2.h"
#include "settings/CWmiBrightnessChanger.h"
#include "settings/CreateCpuSpeedChanger.h"
#include "settings/GetBrightnessChanger.h"
#include "settings/WmiBrightnessLevels.h"

namespace {

struct PairCase {
  UINT minimum;
  UINT maximum;
  UINT step1;
  UINT step2;
};

TEST(CpuSpeedChanger, PairsShowAsTheirStepAndEveryOtherPairAsStepTwo) {
  const CCpuSpeedChangerPattern1 pattern1;
  const CCpuSpeedChangerPattern2 pattern2;
  const PairCase cases[] = {
      {100, 100, 0, 0}, {5, 100, 1, 1}, {33, 50, 2, 2}, {5, 50, 2, 2},  {5, 33, 3, 2},
      {5, 5, 2, 3},     {20, 80, 2, 2}, {0, 0, 2, 2},   {100, 5, 2, 2},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << "/" << c.maximum);
    EXPECT_EQ(pattern1.MinMaxToIndex(c.minimum, c.maximum), c.step1);
    EXPECT_EQ(pattern2.MinMaxToIndex(c.minimum, c.maximum), c.step2);
  }
}

TEST(CpuSpeedChanger, StepsWriteTheirRowAndStepsPastThreeWriteNothing) {
  const CCpuSpeedChangerPattern1 pattern1;
  const CCpuSpeedChangerPattern2 pattern2;
  struct Row {
    UINT step;
    UINT min1, max1, min2, max2;
  };
  const Row rows[] = {{0, 100, 100, 100, 100}, {1, 5, 100, 5, 100}, {2, 33, 50, 5, 50}, {3, 5, 33, 5, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.step);
    UINT minimum = 0;
    UINT maximum = 0;
    ASSERT_TRUE(pattern1.IndexToMinMax(r.step, &minimum, &maximum));
    EXPECT_EQ(minimum, r.min1);
    EXPECT_EQ(maximum, r.max1);
    ASSERT_TRUE(pattern2.IndexToMinMax(r.step, &minimum, &maximum));
    EXPECT_EQ(minimum, r.min2);
    EXPECT_EQ(maximum, r.max2);
  }
  UINT minimum = 77;
  UINT maximum = 78;
  EXPECT_FALSE(pattern1.IndexToMinMax(4, &minimum, &maximum));
  EXPECT_FALSE(pattern2.IndexToMinMax(0xFFFFFFFF, &minimum, &maximum));
  EXPECT_EQ(minimum, 77u);
  EXPECT_EQ(maximum, 78u);
}

TEST(CpuSpeedChanger, TheVersionPicksThePattern) {
  struct VersionCase {
    DWORD platform, major, minor;
    BYTE productType;
    bool pattern2;
  };
  const VersionCase cases[] = {
      {VER_PLATFORM_WIN32_NT, 6, 0, VER_NT_WORKSTATION, false},
      {VER_PLATFORM_WIN32_NT, 6, 1, VER_NT_SERVER, false},
      {VER_PLATFORM_WIN32_NT, 6, 3, VER_NT_DOMAIN_CONTROLLER, false},
      {VER_PLATFORM_WIN32_NT, 6, 1, VER_NT_WORKSTATION, true},
      {VER_PLATFORM_WIN32_NT, 6, 2, VER_NT_WORKSTATION, true},
      {VER_PLATFORM_WIN32_NT, 10, 0, VER_NT_SERVER, true},
      {VER_PLATFORM_WIN32_NT, 5, 1, VER_NT_WORKSTATION, false},
      {1, 10, 0, VER_NT_WORKSTATION, false},  // not an NT platform
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.platform << " " << c.major << "." << c.minor << " type "
                                    << int{c.productType});
    emu::sysinfo::Version version;
    version.platform = c.platform;
    version.major = c.major;
    version.minor = c.minor;
    version.productType = c.productType;
    emu::sysinfo::SetVersion(version);
    const COSVersion facts;
    const std::unique_ptr<CCpuSpeedChanger> changer = CreateCpuSpeedChanger(facts);
    // Step 3 tells the patterns apart.
    UINT minimum = 0;
    UINT maximum = 0;
    ASSERT_TRUE(changer->IndexToMinMax(3, &minimum, &maximum));
    EXPECT_EQ(maximum, c.pattern2 ? 5u : 33u);
  }
}

struct PercentCase {
  UINT percent;
  UINT step;
};

void ExpectSteps(const CBrightnessChanger& changer, const std::vector<PercentCase>& toStep,
                 const std::vector<PercentCase>& toPercent) {
  for (const PercentCase& c : toStep) {
    EXPECT_EQ(changer.PercentToStep(c.percent), c.step) << c.percent << " %";
  }
  for (const PercentCase& c : toPercent) {
    EXPECT_EQ(changer.StepToPercent(c.step), c.percent) << "step " << c.step;
  }
}

TEST(BrightnessChanger, EightSteps) {
  const C8StepsBrightnessChanger changer;
  ExpectSteps(changer,
              {{0, 0},
               {39, 0},
               {40, 1},
               {49, 1},
               {50, 2},
               {69, 3},
               {70, 4},
               {89, 5},
               {90, 6},
               {95, 6},
               {99, 6},
               {100, 7},
               {101, 6},
               {0xFFFFFFFF, 6}},
              {{30, 0}, {40, 1}, {50, 2}, {60, 3}, {70, 4}, {80, 5}, {90, 6}, {100, 7}, {30, 8}, {30, 20}});
}

TEST(BrightnessChanger, SixteenSteps) {
  const C16StepsBrightnessChanger changer;
  ExpectSteps(changer,
              {{0, 0},
               {24, 0},
               {25, 1},
               {29, 1},
               {30, 2},
               {54, 6},
               {85, 13},
               {87, 13},
               {89, 13},
               {90, 14},
               {99, 14},
               {100, 15},
               {101, 14}},
              {{20, 0}, {25, 1}, {30, 2}, {55, 7}, {85, 13}, {90, 14}, {100, 15}, {20, 16}});
}

class WmiBrightnessChangerTest : public testing::Test {
 protected:
  // The level list lives as long as the process: leave it empty for the next test.
  void TearDown() override { ReplaceWmiBrightnessLevels(CUIntArray()); }

  static void SetLevels(std::initializer_list<UINT> levels) {
    CUIntArray list;
    for (UINT level : levels) list.Add(level);
    ReplaceWmiBrightnessLevels(list);
  }
};

TEST_F(WmiBrightnessChangerTest, StepsFollowTheLevels) {
  SetLevels({0, 20, 40, 60, 80, 100});
  const CWmiBrightnessChanger changer;
  ExpectSteps(changer, {{50, 2}, {100, 5}, {10, 0}, {0, 0}, {20, 1}, {79, 3}, {200, 5}},
              {{0, 0}, {40, 2}, {100, 5}, {100, 6}, {100, 9}});
  CSettingItemArray<CIndexItem> items;
  changer.FillItems(items);
  ASSERT_EQ(items.GetSize(), 6);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    EXPECT_EQ(items[i]->GetIndex(), static_cast<UINT>(i));
    EXPECT_EQ(items[i]->GetValue(), static_cast<UINT>(i));
  }
}

TEST_F(WmiBrightnessChangerTest, FewLevels) {
  const CWmiBrightnessChanger changer;
  ExpectSteps(changer, {{100, 0}}, {{0, 0}, {0, 3}});
  SetLevels({70});
  ExpectSteps(changer, {{100, 0}, {10, 0}}, {{70, 0}, {70, 5}});
  // Levels need not ascend; the search runs from the top step down.
  SetLevels({50, 10, 90});
  ExpectSteps(changer, {{60, 1}, {95, 2}, {5, 0}}, {});
}

TEST(BrightnessChanger, EveryStepItemHasItsStepAsIndexAndValue) {
  const C8StepsBrightnessChanger eight;
  const C16StepsBrightnessChanger sixteen;
  for (const CBrightnessChanger* changer :
       {static_cast<const CBrightnessChanger*>(&eight), static_cast<const CBrightnessChanger*>(&sixteen)}) {
    CSettingItemArray<CIndexItem> items;
    changer->FillItems(items);
    ASSERT_EQ(items.GetSize(), changer == &eight ? 8 : 16);
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      EXPECT_TRUE(items[i]->IsValid());
      EXPECT_EQ(items[i]->GetIndex(), static_cast<UINT>(i));
      EXPECT_EQ(items[i]->GetValue(), static_cast<UINT>(i));
    }
  }
}

// The changer's choice remembers the firmware's highest level for the whole
// process, so each scenario runs in a fresh process of its own.
constexpr char16_t kInstallDir[] = u"C:\\Program Files (x86)\\Tavrin\\ZOLTV";
constexpr char16_t kPathKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path";

bool IsSixteenSteps(const CBrightnessChanger& changer) { return changer.StepToPercent(0) == 20; }
bool IsEightSteps(const CBrightnessChanger& changer) { return changer.StepToPercent(0) == 30; }

[[noreturn]] void Finish(const std::string& failure) {
  if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
  std::exit(failure.empty() ? 0 : 1);
}

class BrightnessChangerChoice : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 9, 0, 0, 0});
    ASSERT_TRUE(emu::registry::SetString(kPathKey, u"", kInstallDir));
  }
  static ULONGLONG ElapsedMsSince(ULONGLONG start) { return (emu::clock::Now() - start) / 10000; }
};

TEST_F(BrightnessChangerChoice, WithoutFirmwareEightStepsAfterFiveTriesAndTheNextCallAsksAgain) {
  EXPECT_EXIT(
      {
        ULONGLONG start = emu::clock::Now();
        if (!IsEightSteps(*GetBrightnessChanger())) Finish("first call: not 8 steps");
        if (ElapsedMsSince(start) != 100) Finish("first call did not wait five times 20 ms");
        notebook::FirmwareConfig firmware;
        firmware.highestBrightness = 15;
        notebook::InstallFirmwareLibrary(firmware, kInstallDir, notebook::Files::Put);
        if (!IsSixteenSteps(*GetBrightnessChanger())) Finish("second call did not ask the firmware again");
        Finish("");
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(BrightnessChangerChoice, AKnownHighestLevelIsNeverAskedForAgain) {
  EXPECT_EXIT(
      {
        notebook::FirmwareConfig firmware;
        firmware.highestBrightness = 15;
        notebook::InstallFirmwareLibrary(firmware, kInstallDir, notebook::Files::Put);
        if (!IsSixteenSteps(*GetBrightnessChanger())) Finish("first call: not 16 steps");
        const unsigned asked = notebook::FirmwareCallCount("SM_GetLCDBrightnessStatus");
        if (!IsSixteenSteps(*GetBrightnessChanger())) Finish("second call: not 16 steps");
        if (notebook::FirmwareCallCount("SM_GetLCDBrightnessStatus") != asked) Finish("the firmware was asked again");
        Finish("");
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(BrightnessChangerChoice, AFirmwareThatDoesNotControlTheBrightnessGivesEightSteps) {
  EXPECT_EXIT(
      {
        notebook::FirmwareConfig firmware;
        firmware.highestBrightness = 15;
        firmware.brightnessControl = false;
        notebook::InstallFirmwareLibrary(firmware, kInstallDir, notebook::Files::Put);
        if (!IsEightSteps(*GetBrightnessChanger())) Finish("not 8 steps");
        Finish("");
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(BrightnessChangerChoice, WmiLevelsWinOverTheFirmware) {
  EXPECT_EXIT(
      {
        notebook::FirmwareConfig firmware;
        firmware.highestBrightness = 15;
        notebook::InstallFirmwareLibrary(firmware, kInstallDir, notebook::Files::Put);
        CUIntArray levels;
        for (UINT level : {10u, 55u, 100u}) levels.Add(level);
        ReplaceWmiBrightnessLevels(levels);
        const std::unique_ptr<CBrightnessChanger> changer = GetBrightnessChanger();
        if (changer->StepToPercent(1) != 55) Finish("not the WMI levels");
        if (notebook::FirmwareCallCount("SM_GetLCDBrightnessStatus") != 0) Finish("the firmware was asked");
        Finish("");
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

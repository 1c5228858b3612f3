#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emu/user.h"
#include "notebook/display.h"
#include "settings/CDisplayAccessorFactory.h"
#include "settings/CSingleModeAccessor.h"
#include "windows.h"

namespace {

using emu::user::DisplayMode;

constexpr DisplayMode kCurrent{1920, 1080, 32, 60, 0};

std::unique_ptr<CDisplayAccessor> MakeAccessor() {
  CDisplayAccessorFactory factory;
  return std::unique_ptr<CDisplayAccessor>(factory.CreateAccessor());
}

TEST(DisplayAccessorFactory, MakesANewSingleModeAccessorEachTime) {
  CDisplayAccessorFactory factory;
  std::unique_ptr<CDisplayAccessor> first(factory.CreateAccessor());
  std::unique_ptr<CDisplayAccessor> second(factory.CreateAccessor());
  ASSERT_NE(dynamic_cast<CSingleModeAccessor*>(first.get()), nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_FALSE(first->IsLoaded());
  UINT capabilities = 0;
  EXPECT_EQ(first->GetCapabilities(&capabilities), 0u);
  EXPECT_EQ(capabilities, CDisplayAccessor::kRefreshRates);
}

struct RatesCase {
  const char* name;
  std::vector<DisplayMode> modes;
  BYTE rates[3];
};

class DisplayModeRates : public testing::TestWithParam<RatesCase> {};

TEST_P(DisplayModeRates, OnlyTheCurrentResolutionAndDepthCount) {
  const RatesCase& c = GetParam();
  emu::user::SetDisplayModes(c.modes, kCurrent);
  BYTE rates[3] = {1, 2, 3};
  EXPECT_EQ(MakeAccessor()->GetAvailableRates(rates), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rates[i], c.rates[i]) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayModeRates,
    testing::Values(
        RatesCase{"SixtyAndForty", {{1920, 1080, 32, 60, 0}, {1920, 1080, 32, 40, 0}}, {60, 0, 40}},
        RatesCase{"FiftyAtAnotherResolution",
                  {{1920, 1080, 32, 60, 0}, {1366, 768, 32, 50, 0}, {1920, 1080, 32, 40, 0}},
                  {60, 0, 40}},
        RatesCase{"FiftyAtAnotherDepth", {{1920, 1080, 32, 60, 0}, {1920, 1080, 16, 50, 0}}, {60, 0, 0}},
        RatesCase{"FiftyAtAnotherHeight", {{1920, 1080, 32, 60, 0}, {1920, 1200, 32, 50, 0}}, {60, 0, 0}},
        RatesCase{"OtherRatesIgnored", {{1920, 1080, 32, 75, 0}, {1920, 1080, 32, 50, 0}}, {0, 50, 0}},
        RatesCase{"AllThreeInAnyOrder",
                  {{1920, 1080, 32, 40, 0}, {1920, 1080, 32, 50, 0}, {1920, 1080, 32, 60, 0}},
                  {60, 50, 40}}),
    [](const testing::TestParamInfo<RatesCase>& p) { return std::string(p.param.name); });

TEST(DisplayModeRatesFromTheNotebook, FollowTheConfiguredRates) {
  notebook::DisplayConfig config;
  config.refreshRates = {60, 50};
  config.current = {1366, 768, 16, 50, 0};
  notebook::InstallDisplay(config);
  BYTE rates[3] = {};
  EXPECT_EQ(MakeAccessor()->GetAvailableRates(rates), 0u);
  EXPECT_EQ(rates[0], 60);
  EXPECT_EQ(rates[1], 50);
  EXPECT_EQ(rates[2], 0);
}

TEST(DisplayModeCurrent, AnUnreadableModeGivesTheErrorAndTouchesNothing) {
  emu::user::SetDisplayModes({{1920, 1080, 32, 60, 0}, {1920, 1080, 32, 40, 0}}, kCurrent);
  auto accessor = MakeAccessor();

  emu::user::FailNextEnum(ERROR_GEN_FAILURE);
  BYTE rates[3] = {1, 2, 3};
  EXPECT_EQ(accessor->GetAvailableRates(rates), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_EQ(rates[0], 1);
  EXPECT_EQ(rates[1], 2);
  EXPECT_EQ(rates[2], 3);

  emu::user::FailNextEnum(ERROR_GEN_FAILURE);
  UINT hertz = 7;
  EXPECT_EQ(accessor->GetCurrentRate(&hertz), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_EQ(hertz, 7u);

  emu::user::FailNextEnum(ERROR_GEN_FAILURE);
  EXPECT_EQ(accessor->SetRate(40), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_TRUE(emu::user::DisplayChanges().empty());

  EXPECT_EQ(accessor->GetCurrentRate(&hertz), 0u);
  EXPECT_EQ(hertz, 60u);
}

struct SetCase {
  const char* name;
  UINT hertz;
  bool injectChange;
  LONG changeResult;
  DWORD result;
  DWORD rateAfter;
  size_t changes;  // ChangeDisplaySettingsExW calls: the test, then the change
};

class DisplayModeSetRate : public testing::TestWithParam<SetCase> {};

TEST_P(DisplayModeSetRate, TestsThenChangesAndReportsTheChange) {
  const SetCase& c = GetParam();
  emu::user::SetDisplayModes({{1920, 1080, 32, 60, 0}, {1920, 1080, 32, 40, 0}}, kCurrent);
  if (c.injectChange) emu::user::InjectNextChangeResult(c.changeResult);
  auto accessor = MakeAccessor();
  EXPECT_EQ(accessor->SetRate(c.hertz), c.result);
  EXPECT_EQ(emu::user::CurrentMode().frequency, c.rateAfter);

  const auto changes = emu::user::DisplayChanges();
  ASSERT_EQ(changes.size(), c.changes);
  EXPECT_EQ(changes[0].flags, static_cast<DWORD>(CDS_TEST));
  EXPECT_EQ(changes[0].fields, static_cast<DWORD>(DM_DISPLAYFREQUENCY));
  EXPECT_EQ(changes[0].requested, (DisplayMode{1920, 1080, 32, c.hertz, 0}));
  if (c.changes == 2) {
    EXPECT_EQ(changes[1].flags, static_cast<DWORD>(CDS_UPDATEREGISTRY));
    EXPECT_EQ(changes[1].fields, static_cast<DWORD>(DM_DISPLAYFREQUENCY));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayModeSetRate,
    testing::Values(SetCase{"OfferedRate", 40, false, 0, 0, 40, 2},
                    SetCase{"RefusedInTheTest", 75, false, 0, ERROR_NOT_SUPPORTED, 60, 1},
                    SetCase{"ChangeFails", 40, true, DISP_CHANGE_FAILED, ERROR_GEN_FAILURE, 60, 2},
                    SetCase{"ChangeNeedsRestart", 40, true, DISP_CHANGE_RESTART, ERROR_GEN_FAILURE, 60, 2},
                    SetCase{"ChangeNotStored", 40, true, DISP_CHANGE_NOTUPDATED, ERROR_GEN_FAILURE, 60, 2}),
    [](const testing::TestParamInfo<SetCase>& p) { return std::string(p.param.name); });

TEST(DisplayModeSetRateStored, TheNewRateIsKeptForTheUser) {
  emu::user::SetDisplayModes({{1920, 1080, 32, 60, 0}, {1920, 1080, 32, 40, 0}}, kCurrent);
  ASSERT_EQ(MakeAccessor()->SetRate(40), 0u);
  EXPECT_EQ(emu::user::RegistryMode(), (DisplayMode{1920, 1080, 32, 40, 0}));
  UINT hertz = 0;
  EXPECT_EQ(MakeAccessor()->GetCurrentRate(&hertz), 0u);
  EXPECT_EQ(hertz, 40u);
}

}  // namespace

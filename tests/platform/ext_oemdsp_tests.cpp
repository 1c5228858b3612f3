/*
 * Checks which refresh rates CZoltExtDllOEMDsp reports for a simulated display. The display, and
 * any enumeration failure, is set up before the wrapper is built, and the rate bytes, mask and
 * count are then compared with the offered modes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/user.h"
#include "notebook/display.h"
#include "platform/CZoltExtDllOEMDsp.h"
#include "settings/CSingleModeAccessor.h"
#include "windows.h"

namespace {

struct RateCase {
  const char* name;
  std::vector<DWORD> offered;
  // The slots stand for 60, 50 and 40 in that order, and slot i is bit i of the mask: {60, 0, 40}
  // gives 1 + 4 = 5.
  BYTE rates[3];
  DWORD mask;
  DWORD count;
};

class OemDspRates : public testing::TestWithParam<RateCase> {};

TEST_P(OemDspRates, MaskAndCountNeedTwoKnownRates) {
  const RateCase& c = GetParam();
  notebook::DisplayConfig config;
  config.refreshRates = c.offered;
  // Needs at least one offered rate, as front() on an empty vector is undefined.
  config.current.frequency = c.offered.front();
  notebook::InstallDisplay(config);
  CZoltExtDllOEMDsp display;
  EXPECT_EQ(display.GetCapabilities(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(display.GetRates()[i], c.rates[i]) << "byte " << i;
  EXPECT_EQ(display.GetRateMask(), c.mask);
  EXPECT_EQ(display.GetRateCount(), c.count);
  EXPECT_NE(dynamic_cast<CSingleModeAccessor*>(display.GetAccessor()), nullptr);
}

// In the last row 75 and 48 have no slot. That leaves 60 alone, so its byte is filled but mask and
// count stay 0.
INSTANTIATE_TEST_SUITE_P(Table, OemDspRates,
                         testing::Values(RateCase{"SixtyAndForty", {60, 40}, {60, 0, 40}, 5, 2},
                                         RateCase{"SixtyOnly", {60}, {60, 0, 0}, 0, 0},
                                         RateCase{"AllThree", {60, 50, 40}, {60, 50, 40}, 7, 3},
                                         RateCase{"FiftyAndForty", {50, 40}, {0, 50, 40}, 6, 2},
                                         RateCase{"UnknownRatesDoNotCount", {75, 60, 48}, {60, 0, 0}, 0, 0}),
                         [](const testing::TestParamInfo<RateCase>& p) { return std::string(p.param.name); });

TEST(OemDspUnreadableMode, OffersNoRate) {
  notebook::DisplayConfig config;
  config.refreshRates = {60, 50, 40};
  notebook::InstallDisplay(config);
  // Without this failure the three rates would give mask 7 and count 3.
  emu::user::FailNextEnum(ERROR_GEN_FAILURE);
  CZoltExtDllOEMDsp display;
  EXPECT_EQ(display.GetCapabilities(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(display.GetRates()[i], 0) << "byte " << i;
  EXPECT_EQ(display.GetRateMask(), 0u);
  EXPECT_EQ(display.GetRateCount(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "emu/devices.h"
#include "emu/kernel.h"
#include "emu/sysinfo.h"
#include "notebook/lcd_driver.h"
#include "platform/CZoltLCDDrv.h"

namespace {

constexpr char16_t kDevice[] = u"LCD";

// An LCD driver that answers `bytes` levels 1, 2, 3, ... or fails with error.
void InstallLcd(DWORD bytes, DWORD error = ERROR_SUCCESS) {
  emu::devices::RegisterDevice(kDevice, [=](DWORD, std::span<const BYTE>, std::span<BYTE> out) {
    for (DWORD i = 0; i < bytes && i < out.size(); ++i) out[i] = static_cast<BYTE>(i + 1);
    return emu::devices::ControlAnswer{error, bytes};
  });
}

TEST(LcdDriver, LevelCountIsTheNumberOfBytesReturned) {
  InstallLcd(101);
  CZoltLCDDrv lcd;
  EXPECT_EQ(lcd.QuerySupportedBrightness(), 101);
  EXPECT_EQ(lcd.GetLevelCount(), 101u);
  ASSERT_NE(lcd.GetLevelTable(), nullptr);
  EXPECT_EQ(lcd.GetLevelTable()[0], 1);
  EXPECT_EQ(lcd.GetLevelTable()[100], 101);

  const auto log = emu::devices::CallLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].code, 0x230494u);
  EXPECT_TRUE(log[0].input.empty());
  EXPECT_EQ(log[0].outputSize, 1024u);
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

struct FailureCase {
  const char* name;
  std::optional<DWORD> error;  // nullopt: no device
};

class LcdDriverFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(LcdDriverFailure, GivesNoLevelsAndNoTable) {
  if (GetParam().error) InstallLcd(8, *GetParam().error);
  CZoltLCDDrv lcd;
  EXPECT_EQ(lcd.QuerySupportedBrightness(), 0);
  EXPECT_EQ(lcd.GetLevelCount(), 0u);
  EXPECT_EQ(lcd.GetLevelTable(), nullptr);
  EXPECT_EQ(emu::kernel::OpenHandles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, LcdDriverFailure,
                         testing::Values(FailureCase{"RequestFails", ERROR_INVALID_FUNCTION},
                                         FailureCase{"PartialAnswer", ERROR_MORE_DATA},
                                         FailureCase{"NoDevice", std::nullopt}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LcdDriver, UnopenableDeviceGivesNoTable) {
  InstallLcd(8);
  emu::devices::FailOpen(kDevice, ERROR_ACCESS_DENIED);
  CZoltLCDDrv lcd;
  EXPECT_EQ(lcd.QuerySupportedBrightness(), 0);
  EXPECT_EQ(lcd.GetLevelTable(), nullptr);
}

TEST(LcdDriver, EmptyAnswerIsNoLevels) {
  InstallLcd(0);
  CZoltLCDDrv lcd;
  EXPECT_EQ(lcd.QuerySupportedBrightness(), 0);
  EXPECT_EQ(lcd.GetLevelCount(), 0u);
}

struct VersionCase {
  DWORD platform, major, minor;
  bool asks;
};

TEST(LcdDriver, AsksOnlyFromXPOn) {
  const VersionCase cases[] = {
      {VER_PLATFORM_WIN32_NT, 5, 0, false}, {VER_PLATFORM_WIN32_NT, 5, 1, true},
      {VER_PLATFORM_WIN32_NT, 6, 0, true},  {VER_PLATFORM_WIN32_NT, 10, 0, true},
      {1, 5, 1, false},  // not NT
  };
  for (const auto& c : cases) {
    emu::sysinfo::Version version;
    version.platform = c.platform;
    version.major = c.major;
    version.minor = c.minor;
    emu::sysinfo::SetVersion(version);
    InstallLcd(8);
    emu::devices::ClearCallLog();
    CZoltLCDDrv lcd;
    EXPECT_EQ(lcd.QuerySupportedBrightness(), c.asks ? 8 : 0) << c.platform << " " << c.major << "." << c.minor;
    EXPECT_EQ(emu::devices::CallLog().size(), c.asks ? 1u : 0u);
    EXPECT_EQ(lcd.GetLevelTable() != nullptr, c.asks);
  }
}

TEST(LcdDriver, NotebookDriverGivesItsLevelTable) {
  notebook::LcdDriverConfig config;
  config.levels = {10, 40, 70, 100};
  notebook::InstallLcdDriver(config);
  CZoltLCDDrv lcd;
  ASSERT_EQ(lcd.QuerySupportedBrightness(), 4);
  EXPECT_EQ(std::memcmp(lcd.GetLevelTable(), config.levels.data(), 4), 0);
}

}  // namespace

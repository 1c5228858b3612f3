// Adaptive brightness: the percentage the display shows under the ambient
// light, from the notebook's light sensor and the light-response curve.
#include <gtest/gtest.h>

#include <vector>

#include "emu/machine.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "emu/sensors.h"
#include "emu/sysinfo.h"
#include "notebook/light_sensor.h"
#include "notebook/notebook.h"
#include "notebook/profile.h"
#include "settings/CAdaptiveBrightness.h"

namespace {

using emu::powrprof::Line;
using Curve = std::vector<std::pair<DWORD, DWORD>>;

// A curve stored here as the binary value ALRPoints takes precedence over the one the sensor
// supplies.
constexpr char16_t kCurveKey[] =
    u"HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AdaptiveDisplayBrightness\\"
    u"{23B44AF2-78CE-4943-81DF-89817E8D23FD}";
// Pairs of a light level in lux and a percentage. The curve is a staircase without interpolation:
// from 100 lux up to just below 1000 it gives 80 %.
const Curve kCurve = {{0, 50}, {100, 80}, {1000, 100}};

// Each test starts on line power with a built-in sensor, kCurve as its curve and adaptive
// brightness switched on for both lines.
class AdaptiveBrightness : public testing::Test {
 protected:
  void SetUp() override { Install({.installed = true, .curve = kCurve}); }
  void TearDown() override { CoUninitialize(); }
  // A machine reset ends the thread's COM too.
  static void Reset() {
    emu::ResetMachine();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }
  // Resets the whole machine first and ends on line power. Light level, registry values and
  // battery state therefore have to be set after this call, or they are lost.
  static void Install(const notebook::LightSensorConfig& sensor, bool adaptiveAc = true, bool adaptiveDc = true) {
    Reset();
    notebook::Profile profile = notebook::DefaultProfile();
    profile.lightSensor = sensor;
    notebook::Install(profile);
    const GUID scheme = GUID_TYPICAL_POWER_SAVINGS;
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, scheme, GUID_VIDEO_SUBGROUP,
                                              GUID_VIDEO_ADAPTIVE_DISPLAY_BRIGHTNESS, adaptiveAc ? 1 : 0));
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, scheme, GUID_VIDEO_SUBGROUP,
                                              GUID_VIDEO_ADAPTIVE_DISPLAY_BRIGHTNESS, adaptiveDc ? 1 : 0));
    OnLinePower(true);
  }
  static void OnLinePower(bool line) {
    SYSTEM_POWER_STATUS status{};
    status.ACLineStatus = line ? 1 : 0;
    emu::sysinfo::SetPowerStatus(status);
  }
  // Uses a fresh object per call, so nothing kept in an earlier one can affect the result.
  static UINT Adjust(UINT level) { return CAdaptiveBrightness().AdjustLevel(level); }
};

// The level is multiplied by the percentage of the last point reached and the fraction is dropped.
// At 150.7 lux that is 80 % of 70, or 56. Below the first point, the first one applies: 40 % of 50
// is 20. Half of 33 gives 16, not 17. A percentage above 100 isn't capped, so 120 % of 60 is 72.
TEST_F(AdaptiveBrightness, TheCurveStepsWithTheLightLevel) {
  struct Case {
    const char* name;
    Curve curve;
    float lux;
    UINT level;
    UINT adjusted;
  } cases[] = {
      {"between two points", kCurve, 150.7F, 70, 56},
      {"beyond the last point", kCurve, 5000, 70, 70},
      {"below the first point", {{10, 40}, {100, 80}}, 3, 50, 20},
      {"a single point", {{500, 60}}, 20000, 50, 30},
      {"100 % of 29 rounds below", kCurve, 2000, 29, 28},
      {"half of 33", kCurve, 50, 33, 16},
      {"above 100 %", {{0, 120}}, 1, 60, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install({.installed = true, .curve = c.curve});
    emu::sensors::SetLux(0, c.lux);
    EXPECT_EQ(Adjust(c.level), c.adjusted);
  }
}

// A leftover number without a partner is ignored, so the pair {0, 10} gives 10 % of 70, or 7. A
// value with no whole pair still counts as read and leaves 70 unchanged, without falling back to
// the sensor. A value of the wrong type does fall back and gives 56. The long curve has 200 pairs
// of 8 bytes, 1600 in total, and 30 % of 70 is 21.
TEST_F(AdaptiveBrightness, TheRegistryCurveComesBeforeTheSensors) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    UINT adjusted;  // of 70 at 150 lux; the sensor's own curve gives 56
  } cases[] = {
      {"one pair and an odd number", REG_BINARY, [] {
         auto bytes = notebook::CurveBytes({{0, 10}});
         bytes.insert(bytes.end(), {1, 0, 0, 0});
         return bytes;
       }(), 7},
      {"no whole pair: read, but empty", REG_BINARY, {200, 0, 0, 0}, 70},
      {"not binary", REG_DWORD, {10, 0, 0, 0}, 56},
      {"larger than the first buffer", REG_BINARY, [] {
         Curve points;
         for (DWORD i = 0; i < 200; ++i) points.emplace_back(i * 10, 30);
         return notebook::CurveBytes(points);
       }(), 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts over for each case, which also removes the registry curve of the case before. The
    // light level has to follow, because the reset clears it.
    SetUp();
    emu::sensors::SetLux(0, 150);
    ASSERT_TRUE(emu::registry::SetValue(kCurveKey, u"ALRPoints", c.type, c.data));
    EXPECT_EQ(Adjust(70), c.adjusted);
  }
}

TEST_F(AdaptiveBrightness, NothingAdjustsWithoutABuiltInSensorACurveOrTheSetting) {
  emu::sensors::SetLux(0, 150);
  // Proves that the setup does adjust, so the unchanged 70 in the cases below has a cause.
  ASSERT_EQ(Adjust(70), 56u);

  OnLinePower(false);
  Install({.installed = true, .curve = kCurve}, true, false);
  // Install has just put the machine back on line power, so the battery state has to be set again
  // for the DC setting to count.
  OnLinePower(false);
  EXPECT_EQ(Adjust(70), 70u) << "adaptive brightness off on battery";

  Install({.installed = true, .connectionType = 2, .curve = kCurve});
  EXPECT_EQ(Adjust(70), 70u) << "external sensor";

  Install({.installed = true, .curve = {}});
  EXPECT_EQ(Adjust(70), 70u) << "no curve anywhere";

  Install({.installed = false});
  EXPECT_EQ(Adjust(70), 70u) << "no sensor";

  SetUp();
  emu::sensors::RemoveSensorManager();
  EXPECT_EQ(Adjust(70), 70u) << "no sensor manager";

  Reset();
  notebook::Install(notebook::DefaultProfile());
  // This sensor has a usable curve but delivers no light level, and without one there is no point
  // to choose.
  emu::sensors::AddSensor({.reports = false, .curve = notebook::CurveBytes(kCurve)});
  EXPECT_EQ(Adjust(70), 70u) << "no data report";
}

TEST_F(AdaptiveBrightness, ChoosesTheFirstBuiltInSensor) {
  Reset();
  notebook::Install(notebook::DefaultProfile());
  const GUID scheme = GUID_TYPICAL_POWER_SAVINGS;
  // This test doesn't go through the fixture's Install, so it has to switch the setting on itself.
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, scheme, GUID_VIDEO_SUBGROUP,
                                            GUID_VIDEO_ADAPTIVE_DISPLAY_BRIGHTNESS, 1));
  OnLinePower(true);
  emu::sensors::AddSensor({.connectionType = 2, .lux = 5000, .curve = notebook::CurveBytes(kCurve)});
  emu::sensors::AddSensor({.lux = 50, .curve = notebook::CurveBytes(kCurve)});
  // The external sensor comes first and would give 100 % at 5000 lux, leaving 70. The 35 shows
  // that the built-in one was used: 50 lux gives 50 %.
  EXPECT_EQ(Adjust(70), 35u);
}

}  // namespace

// The old global policy record carried into every scheme, and the Rapid
// Resume decision taken on the way.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "emu/power.h"
#include "emu/powrprof.h"
#include "emu/registry.h"
#include "notebook/shock_sensor.h"
#include "platform/GuidTextAndMarkers.h"
#include "setting_fixture.h"
#include "settings/CGlobalPowerSettings.h"
#include "sleep/rapid_resume_fixture.h"

namespace {

using emu::powrprof::Line;
using rapid_resume_fixture::UserDword;

constexpr char16_t kOwnScheme[] = u"{0F0E0D0C-0B0A-0908-0706-050403020100}";

// The catalog's action choices: possible value i has the value i.
constexpr DWORD kDoNothing = 0;
constexpr DWORD kSleep = 1;
constexpr DWORD kHibernate = 2;
constexpr DWORD kShutDown = 3;

POWER_ACTION Action(DWORD value) { return static_cast<POWER_ACTION>(value); }

GLOBAL_POWER_POLICY Policy() {
  GLOBAL_POWER_POLICY policy{};
  policy.user.PowerButtonAc.Action = Action(kShutDown);
  policy.user.PowerButtonDc.Action = Action(kHibernate);
  policy.user.SleepButtonAc.Action = Action(kDoNothing);
  policy.user.SleepButtonDc.Action = Action(kHibernate);
  policy.user.LidCloseAc.Action = Action(kDoNothing);
  policy.user.LidCloseDc.Action = Action(kShutDown);
  SYSTEM_POWER_LEVEL& critical = policy.user.DischargePolicy[DISCHARGE_POLICY_CRITICAL];
  critical.BatteryLevel = 4;
  critical.PowerPolicy.Action = Action(kShutDown);
  critical.PowerPolicy.EventCode = 0;
  SYSTEM_POWER_LEVEL& low = policy.user.DischargePolicy[DISCHARGE_POLICY_LOW];
  low.BatteryLevel = 12;
  low.PowerPolicy.Action = Action(kSleep);
  low.PowerPolicy.EventCode = 0;
  return policy;
}

class GlobalPowerSettingsTest : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    ASSERT_TRUE(emu::power::AddScheme(kOwnScheme, u"Own", u"A scheme of the user's"));
    m_schemes = {GUID_TYPICAL_POWER_SAVINGS, GUID_MAX_POWER_SAVINGS, GUID_MIN_POWER_SAVINGS,
                 StringToGuid(kOwnScheme).Value()};
  }

  static DWORD Value(Line line, const GUID& scheme, const GUID& subgroup, const GUID& setting) {
    return Scheme(line, scheme, subgroup, setting);
  }
  static DWORD Button(Line line, const GUID& scheme, const GUID& setting) {
    return Value(line, scheme, GUID_SYSTEM_BUTTON_SUBGROUP, setting);
  }
  static DWORD Battery(Line line, const GUID& scheme, const GUID& setting) {
    return Value(line, scheme, GUID_BATTERY_SUBGROUP, setting);
  }
  static DWORD Password(Line line, const GUID& scheme) {
    return Value(line, scheme, NO_SUBGROUP_GUID, GUID_LOCK_CONSOLE_ON_WAKE);
  }

  // Whether the buttons, the lid and the alarms of Policy() are in every scheme.
  void ExpectActionsEverywhere() const {
    for (const GUID& scheme : m_schemes) {
      EXPECT_EQ(Button(Line::Ac, scheme, GUID_POWERBUTTON_ACTION), kShutDown);
      EXPECT_EQ(Button(Line::Dc, scheme, GUID_POWERBUTTON_ACTION), kHibernate);
      EXPECT_EQ(Button(Line::Ac, scheme, GUID_SLEEPBUTTON_ACTION), kDoNothing);
      EXPECT_EQ(Button(Line::Dc, scheme, GUID_SLEEPBUTTON_ACTION), kHibernate);
      EXPECT_EQ(Button(Line::Ac, scheme, GUID_LIDCLOSE_ACTION), kDoNothing);
      EXPECT_EQ(Button(Line::Dc, scheme, GUID_LIDCLOSE_ACTION), kShutDown);
    }
  }
  void ExpectAlarmsEverywhere() const {
    for (const GUID& scheme : m_schemes) {
      EXPECT_EQ(Battery(Line::Dc, scheme, GUID_BATTERY_DISCHARGE_ACTION_0), kShutDown);
      EXPECT_EQ(Battery(Line::Dc, scheme, GUID_BATTERY_DISCHARGE_LEVEL_0), 4u);
      EXPECT_EQ(Battery(Line::Dc, scheme, GUID_BATTERY_DISCHARGE_FLAGS_0), 0u);
      EXPECT_EQ(Battery(Line::Dc, scheme, GUID_BATTERY_DISCHARGE_ACTION_1), kSleep);
      EXPECT_EQ(Battery(Line::Dc, scheme, GUID_BATTERY_DISCHARGE_LEVEL_1), 12u);
      EXPECT_EQ(Battery(Line::Dc, scheme, GUID_BATTERY_DISCHARGE_FLAGS_1), 0u);
    }
  }

  std::vector<GUID> m_schemes;
};

TEST_F(GlobalPowerSettingsTest, ThePasswordFlagGoesToBothValuesOfEveryScheme) {
  struct Case {
    DWORD flags;
    DWORD before;
    DWORD written;
  };
  for (const Case c : {Case{EnablePasswordLogon, 0, 1}, Case{0x3, 1, 0}, Case{0xFFFFFFFF, 0, 1}, Case{0, 1, 0}}) {
    SCOPED_TRACE(c.flags);
    for (const GUID& scheme : m_schemes) {
      for (Line line : {Line::Ac, Line::Dc}) {
        ASSERT_TRUE(emu::powrprof::SetSchemeValue(line, scheme, NO_SUBGROUP_GUID, GUID_LOCK_CONSOLE_ON_WAKE, c.before));
      }
    }
    GLOBAL_POWER_POLICY policy = Policy();
    policy.user.GlobalFlags = c.flags;
    EXPECT_TRUE(CGlobalPowerSettings(policy).WriteGlobalPolicy());
    for (const GUID& scheme : m_schemes) {
      EXPECT_EQ(Password(Line::Ac, scheme), c.written);
      EXPECT_EQ(Password(Line::Dc, scheme), c.written);
    }
  }
}

TEST_F(GlobalPowerSettingsTest, ButtonsLidAndAlarmsGoToEveryScheme) {
  EXPECT_TRUE(CGlobalPowerSettings(Policy()).WriteGlobalPolicy());
  ExpectActionsEverywhere();
  ExpectAlarmsEverywhere();
  // The alarms speak of running on battery: the AC values stay as they were.
  EXPECT_EQ(Battery(Line::Ac, GUID_TYPICAL_POWER_SAVINGS, GUID_BATTERY_DISCHARGE_LEVEL_1), 10u);
}

struct FailureCase {
  const char* name;
  std::function<void(GLOBAL_POWER_POLICY&)> prime;
  BOOL result;
  bool passwordAc;
  bool actions;
  bool alarms;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class GlobalPolicyFailures : public GlobalPowerSettingsTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(GlobalPolicyFailures, AFailedPartFailsTheWholeButEveryOtherPartIsWritten) {
  const FailureCase& c = GetParam();
  GLOBAL_POWER_POLICY policy = Policy();
  policy.user.GlobalFlags = 0;
  c.prime(policy);
  EXPECT_EQ(CGlobalPowerSettings(policy).WriteGlobalPolicy(), c.result);
  for (const GUID& scheme : m_schemes) {
    EXPECT_EQ(Password(Line::Ac, scheme), c.passwordAc ? 0u : 1u);
    EXPECT_EQ(Password(Line::Dc, scheme), 0u);
    EXPECT_EQ(Battery(Line::Dc, scheme, GUID_BATTERY_DISCHARGE_LEVEL_1), c.alarms ? 12u : 10u);
  }
  if (c.actions) ExpectActionsEverywhere();
  EXPECT_EQ(Button(Line::Dc, GUID_TYPICAL_POWER_SAVINGS, GUID_LIDCLOSE_ACTION), kShutDown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalPolicyFailures,
    testing::Values(
        // The password's AC write is the first value write of all.
        FailureCase{"PasswordWrite",
                    [](GLOBAL_POWER_POLICY&) {
                      emu::powrprof::FailNextCalls("PowerWriteACValueIndex", 1, ERROR_ACCESS_DENIED);
                    },
                    FALSE, false, true, true},
        // The sleep button offers no action 6.
        FailureCase{"ButtonWrite", [](GLOBAL_POWER_POLICY& policy) { policy.user.SleepButtonAc.Action = Action(6); },
                    FALSE, true, false, true},
        FailureCase{"AlarmWrite",
                    [](GLOBAL_POWER_POLICY& policy) {
                      policy.user.DischargePolicy[DISCHARGE_POLICY_CRITICAL].BatteryLevel = 101;
                    },
                    FALSE, true, true, true},
        // A value the policy overrides is still stored and counts as written.
        FailureCase{"PolicyManagedPassword",
                    [](GLOBAL_POWER_POLICY&) {
                      emu::powrprof::SetPolicyManaged(NO_SUBGROUP_GUID, GUID_LOCK_CONSOLE_ON_WAKE);
                    },
                    TRUE, true, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

enum class Sensor { Absent, Active, Inactive };

struct RapidResumeCase {
  const char* name;
  std::optional<DWORD> enabled;
  DWORD ssd;
  DWORD disabledGyrox;
  Sensor sensor;
  // What "EnableRapidResume" per user holds afterwards.
  std::optional<DWORD> enabledAfter;
  bool postCarry;
  bool sensorAsked;
};
void PrintTo(const RapidResumeCase& c, std::ostream* os) { *os << c.name; }

class GlobalPolicyRapidResume : public GlobalPowerSettingsTest,
                                public testing::WithParamInterface<RapidResumeCase> {};

// The shock sensor is bound once per process, so each case runs in one of its own.
TEST_P(GlobalPolicyRapidResume, StaysOnOnlyWhereTheDiskIsSafeAndThenTakesTheLidActions) {
  const RapidResumeCase& c = GetParam();
  if (c.enabled) {
    ASSERT_TRUE(emu::registry::SetDword(rapid_resume_fixture::kUserKey, u"EnableRapidResume", *c.enabled));
  }
  if (c.disabledGyrox != 0) {
    ASSERT_TRUE(emu::registry::SetDword(rapid_resume_fixture::kUserKey, u"DisabledGyrox", c.disabledGyrox));
  }
  rapid_resume_fixture::SetSsd(c.ssd);
  if (c.sensor != Sensor::Absent) {
    notebook::ShockSensorConfig sensor;
    sensor.initial.status = c.sensor == Sensor::Active ? notebook::kShockWatching : notebook::kShockDisabled;
    notebook::InstallShockSensor(sensor, notebook::Files::Put);
  }
  rapid_resume_fixture::InFreshProcess([&c]() -> std::string {
    // The lid closing on AC does nothing: handed to Rapid Resume, it becomes
    // its AC post-carry action; the DC action is a real one and is not.
    GLOBAL_POWER_POLICY policy = Policy();
    if (!CGlobalPowerSettings(policy).WriteGlobalPolicy()) return "the write failed";
    if (UserDword(u"EnableRapidResume") != c.enabledAfter) return "EnableRapidResume is not as expected";
    const bool postCarry = UserDword(u"PostCarryactionAC") == DWORD{0} && UserDword(u"IsOrigLidCloseDoNothing");
    if (postCarry != c.postCarry) return c.postCarry ? "no post-carry action" : "a post-carry action was stored";
    if (UserDword(u"PostCarryActionDC")) return "the DC post-carry action was stored";
    if ((notebook::ShockStatusCalls() > 0) != c.sensorAsked) return "the sensor was asked, or not, unexpectedly";
    // Rapid Resume's decision never touches the scheme values.
    if (Button(Line::Ac, GUID_MIN_POWER_SAVINGS, GUID_LIDCLOSE_ACTION) != kDoNothing) return "lid AC not written";
    return {};
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalPolicyRapidResume,
    testing::Values(
        RapidResumeCase{"Off", std::nullopt, 0, 0, Sensor::Active, std::nullopt, false, false},
        RapidResumeCase{"OffExplicitly", 0, 1, 0, Sensor::Active, 0, false, false},
        RapidResumeCase{"SolidStateDrive", 1, 1, 0, Sensor::Inactive, 1, true, false},
        RapidResumeCase{"SpinningDiskProtected", 1, 0, 0, Sensor::Active, 1, true, true},
        RapidResumeCase{"SpinningDiskUnprotected", 1, 0, 0, Sensor::Inactive, 0, false, true},
        RapidResumeCase{"SpinningDiskWithoutSensor", 1, 0, 0, Sensor::Absent, 0, false, false},
        RapidResumeCase{"ProtectionWaived", 1, 0, 1, Sensor::Inactive, 1, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

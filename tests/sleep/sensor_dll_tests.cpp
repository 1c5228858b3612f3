#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/console.h"
#include "emu/loader.h"
#include "notebook/shock_sensor.h"
#include "platform/ext_planted_copies.h"
#include "rapid_resume_fixture.h"
#include "sleep/CSensorDll.h"
#include "windows.h"

namespace {

using notebook::ShockSensorConfig;

ShockSensorConfig Sensor(std::vector<std::string> missing = {}) {
  ShockSensorConfig config;
  config.missingExports = std::move(missing);
  return config;
}

ShockSensorConfig NotInstalled() {
  ShockSensorConfig config;
  config.installed = false;
  return config;
}

const std::vector<std::string> kOptionalExports = {
    "JolvaneManualSensitivitySetting", "JolvaneInvokeSnooze",    "JolvaneSnoozeSetting",
    "JolvaneEnableDisableSnooze",      "JolvaneCallBRELIXBIOS",  "JolvaneGetPenDelayTime",
    "JolvaneSetPenDelayTime",          "JolvaneGetPenFeature",   "JolvaneSetPenFeature",
    "JolvaneGetPenAbility",
};

struct BindCase {
  const char* name;
  ShockSensorConfig config;
  BOOL bound;
  bool stillLoaded;
};

class SensorBinding : public testing::TestWithParam<BindCase> {};

TEST_P(SensorBinding, BindsOnlyWithEveryRequiredExport) {
  const BindCase& c = GetParam();
  notebook::InstallShockSensor(c.config, notebook::Files::Put);
  {
    CSensorDll sensor;
    EXPECT_EQ(sensor.Bind(), c.bound);
    EXPECT_EQ(sensor.IsBound(), c.bound);
    // A library without a required export stays loaded until the end.
    EXPECT_EQ(emu::loader::IsLoaded(notebook::ShockSensorPath()), c.stillLoaded);
    // Unbound, the protection reads as off whatever the library would say.
    EXPECT_EQ(sensor.IsShockProtectionActive(), c.bound);
  }
  EXPECT_FALSE(emu::loader::IsLoaded(notebook::ShockSensorPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, SensorBinding,
    testing::Values(BindCase{"Complete", Sensor(), TRUE, true},
                    BindCase{"WithoutEveryOptionalExport", Sensor(kOptionalExports), TRUE, true},
                    BindCase{"WithoutTaskComplete", Sensor({"JolvaneTaskComplete"}), FALSE, true},
                    BindCase{"WithoutShockStatus", Sensor({"JolvaneGetShockStatus"}), FALSE, true},
                    BindCase{"WithoutControl", Sensor({"JolvaneControl"}), FALSE, true},
                    BindCase{"Absent", NotInstalled(), FALSE, false}),
    [](const testing::TestParamInfo<BindCase>& p) { return std::string(p.param.name); });

TEST(SensorBinding, BindsAtMostOnce) {
  notebook::InstallShockSensor(Sensor(), notebook::Files::Put);
  CSensorDll sensor;
  ASSERT_TRUE(sensor.Bind());
  EXPECT_TRUE(sensor.Bind());
  EXPECT_EQ(emu::loader::RefCount(notebook::ShockSensorPath()), 1);
}

// Only the system directory's library may answer: copies planted beside the
// process and in the working folder are never loaded, even when the system
// directory has none.
TEST(SensorBinding, TakesTheLibraryFromTheSystemDirectoryOnly) {
  ext_planted::PlantCopies(u"Trelm64.dll", {});
  {
    CSensorDll sensor;
    EXPECT_FALSE(sensor.Bind());
  }
  EXPECT_FALSE(ext_planted::AnyPlantedCopyLoaded(u"Trelm64.dll"));
  ext_planted::ExpectSystemDirectoryOnly(u"Trelm64.dll");

  notebook::InstallShockSensor(Sensor(), notebook::Files::Put);
  CSensorDll sensor;
  EXPECT_TRUE(sensor.Bind());
  EXPECT_TRUE(emu::loader::IsLoaded(notebook::ShockSensorPath()));
  EXPECT_FALSE(ext_planted::AnyPlantedCopyLoaded(u"Trelm64.dll"));
}

struct StatusCase {
  DWORD status;
  bool callSucceeds;
  BOOL active;
};

class ShockStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ShockStatus, OnlyEightToTenAndFailedCallsReadAsInactive) {
  const StatusCase& c = GetParam();
  ShockSensorConfig config = Sensor();
  config.initial.status = c.status;
  config.initial.statusCallSucceeds = c.callSucceeds;
  notebook::InstallShockSensor(config, notebook::Files::Put);
  CSensorDll sensor;
  ASSERT_TRUE(sensor.Bind());
  EXPECT_EQ(sensor.IsShockProtectionActive(), c.active);
  EXPECT_EQ(notebook::ShockStatusCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ShockStatus,
                         testing::Values(StatusCase{0, true, TRUE}, StatusCase{7, true, TRUE},
                                         StatusCase{8, true, FALSE}, StatusCase{9, true, FALSE},
                                         StatusCase{10, true, FALSE}, StatusCase{11, true, TRUE},
                                         StatusCase{0xFFFFFFFF, true, TRUE}, StatusCase{0, false, FALSE},
                                         StatusCase{7, false, FALSE}));

// The protection is asked afresh each time, not remembered from the binding.
TEST(ShockStatus, FollowsTheSensorAfterBinding) {
  notebook::InstallShockSensor(Sensor(), notebook::Files::Put);
  CSensorDll sensor;
  ASSERT_TRUE(sensor.Bind());
  EXPECT_TRUE(sensor.IsShockProtectionActive());
  notebook::SetShockSensorState({notebook::kShockDisabled, true});
  EXPECT_FALSE(sensor.IsShockProtectionActive());
}

// The process's instance binds once: a library installed after the first use
// is never taken, and the one failure is logged once.
TEST(SensorInstance, BindsOnceAndLogsOneFailure) {
  rapid_resume_fixture::SetDebug(1);
  rapid_resume_fixture::InFreshProcess([]() -> std::string {
    CSensorDll& first = CSensorDll::Instance();
    notebook::InstallShockSensor(Sensor(), notebook::Files::Put);
    CSensorDll& second = CSensorDll::Instance();
    if (&first != &second) return "two instances";
    if (second.IsBound() || second.IsShockProtectionActive()) return "bound after a failed first binding";
    const std::string text = emu::console::ConsoleText();
    if (text.find("Load Sensor Dll Failed  0\n") == std::string::npos) return "no log line: " + text;
    if (text.find("Load Sensor Dll Failed") != text.rfind("Load Sensor Dll Failed")) return "logged twice";
    return {};
  });
}

TEST(SensorInstance, BoundInstanceLogsNothing) {
  rapid_resume_fixture::SetDebug(1);
  notebook::InstallShockSensor(Sensor(), notebook::Files::Put);
  rapid_resume_fixture::InFreshProcess([]() -> std::string {
    if (!CSensorDll::Instance().IsShockProtectionActive()) return "protection reads inactive";
    if (emu::console::HasConsole()) return "a console was opened";
    return {};
  });
}

}  // namespace

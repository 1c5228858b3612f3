/*
 * Installs an emulated shock sensor library and calls its exports through the Windows loader. The
 * config sets the sensor's first status and which exports are there. After that JolvaneControl and
 * the state keys change one shared sensor state, and JolvaneGetShockStatus reports it. A test
 * calls the fixture's Install first, because the other helpers work on the module it loads.
 */
#include "notebook/shock_sensor.h"

#include <gtest/gtest.h>

#include <string>

#include "emu/files.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

using GetStatusFn = BOOL (*)(DWORD*);
using ControlFn = BOOL (*)(DWORD);

class ShockSensorLibrary : public testing::Test {
 protected:
  // Not a SetUp, since the tests pass different configs. The files have to be installed before the
  // load, which searches the system directory only.
  void Install(notebook::ShockSensorConfig config = {}) {
    notebook::InstallShockSensor(config, notebook::Files::Put);
    m_module = LoadLibraryExW(u"Trelm64.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override {
    // The module is null when a test never called Install or the load failed.
    if (m_module != nullptr) FreeLibrary(m_module);
  }
  template <class Fn>
  Fn Export(const char* name) const {
    return ProcAs<Fn>(GetProcAddress(m_module, name));
  }
  // Expects the call to succeed, so a test of a failing status call has to use the export
  // directly.
  DWORD Status() const {
    // A filler value, so a call that reports success without writing a status shows up in the
    // comparison.
    DWORD status = 0xDEAD;
    EXPECT_TRUE(Export<GetStatusFn>("JolvaneGetShockStatus")(&status));
    return status;
  }

  HMODULE m_module = nullptr;
};

TEST_F(ShockSensorLibrary, LivesInTheSystemDirectoryWithAllItsExports) {
  Install();
  EXPECT_TRUE(emu::files::Exists(notebook::ShockSensorPath()));
  EXPECT_EQ(notebook::ShockSensorPath(), u"C:\\Windows\\System32\\Trelm64.dll");
  for (const auto& name : notebook::ShockSensorExports()) {
    EXPECT_NE(GetProcAddress(m_module, name.c_str()), nullptr) << name;
  }
}

TEST_F(ShockSensorLibrary, AnOlderCopyLacksWhatTheConfigLeavesOut) {
  notebook::ShockSensorConfig config;
  config.missingExports = {"JolvaneTaskComplete"};
  Install(config);
  EXPECT_EQ(GetProcAddress(m_module, "JolvaneTaskComplete"), nullptr);
  // Another export is looked up too, to show that only the one named in the config is gone.
  EXPECT_NE(GetProcAddress(m_module, "JolvaneGetShockStatus"), nullptr);
}

TEST_F(ShockSensorLibrary, ControlSwitchesTheProtectionThatTheStatusReports) {
  Install();
  EXPECT_EQ(Status(), notebook::kShockWatching);
  const auto control = Export<ControlFn>("JolvaneControl");
  ASSERT_TRUE(control(notebook::kShockControlDisable));
  EXPECT_EQ(Status(), notebook::kShockDisabled);
  ASSERT_TRUE(control(notebook::kShockControlEnable));
  EXPECT_EQ(Status(), notebook::kShockWatching);
  // A code that is neither enable nor disable is refused.
  EXPECT_FALSE(control(7));
}

TEST_F(ShockSensorLibrary, WithoutASensorNothingSwitches) {
  notebook::ShockSensorConfig config;
  config.initial.status = notebook::kShockNoSensor;
  Install(config);
  // Enabling has to fail here, and the status must go on reporting that there is no sensor.
  EXPECT_FALSE(Export<ControlFn>("JolvaneControl")(notebook::kShockControlEnable));
  EXPECT_EQ(Status(), notebook::kShockNoSensor);
}

TEST_F(ShockSensorLibrary, AFailingStatusCallStillWritesTheStatus) {
  notebook::ShockSensorConfig config;
  // The second value is statusCallSucceeds: false makes the call return FALSE while the status is
  // still handed over.
  config.initial = {notebook::kShockHeadsParked, false};
  Install(config);
  DWORD status = 0;
  EXPECT_FALSE(Export<GetStatusFn>("JolvaneGetShockStatus")(&status));
  EXPECT_EQ(status, notebook::kShockHeadsParked);
}

TEST_F(ShockSensorLibrary, StateKeysReadAndSetTheSensor) {
  Install();
  std::string error;
  EXPECT_TRUE(notebook::SetStateKey("sensor.status", "10", error)) << error;
  // The key and the export share one state, so the loaded library reports the new status without
  // being installed again.
  EXPECT_EQ(Status(), notebook::kShockSnoozed);
  EXPECT_TRUE(notebook::SetStateKey("sensor.status_call", "0", error)) << error;
  EXPECT_FALSE(notebook::GetShockSensorState().statusCallSucceeds);
  // Three kinds of refusal: text that is no number, a number one above the 32-bit range, and a
  // switch that is neither 0 nor 1.
  EXPECT_FALSE(notebook::SetStateKey("sensor.status", "ten", error));
  EXPECT_FALSE(notebook::SetStateKey("sensor.status", "4294967296", error));
  EXPECT_FALSE(notebook::SetStateKey("sensor.status_call", "2", error));
  // Still the status set by "10", so a refused value changes nothing.
  EXPECT_EQ(notebook::GetShockSensorState().status, notebook::kShockSnoozed);
}

// Does not use the fixture, whose Install requires that the library loads.
TEST(ShockSensorAbsent, NotInstalledLeavesNoLibrary) {
  notebook::ShockSensorConfig config;
  config.installed = false;
  notebook::InstallShockSensor(config, notebook::Files::Put);
  EXPECT_EQ(LoadLibraryExW(u"Trelm64.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr);
  EXPECT_FALSE(emu::files::Exists(notebook::ShockSensorPath()));
}

}  // namespace

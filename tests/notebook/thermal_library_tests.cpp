/*
 * Runs a thermal library that is installed on the emulated disk, loaded with LoadLibraryW and
 * called through its exports. The fixture loads the module on request and frees it after each
 * test. The tests compare the exports' return codes with the state seen through GetThermalState,
 * the state keys and the call log. Installing has to come before loading, and Load before Export,
 * because Export searches the loaded module.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/files.h"
#include "notebook/profile.h"
#include "notebook/state_keys.h"
#include "notebook/thermal_library.h"
#include "windows.h"

namespace {

constexpr char16_t kInstallDir[] = u"C:\\Program Files (x86)\\Tavrin\\ZOLTV";
using Fn = DWORD (*)();

// An unknown name gives "<missing>", which matches neither "0" nor "1", so a renamed key fails the
// comparison.
std::string KeyValue(const std::string& name) {
  for (const auto& k : notebook::StateKeys())
    if (k.key == name) return k.get();
  return "<missing>";
}

class ThermalLibrary : public testing::Test {
 protected:
  void Load(const notebook::ThermalLibraryConfig& config = {}) {
    notebook::InstallThermalLibrary(config, kInstallDir, notebook::Files::Put);
    module_ = LoadLibraryW(notebook::ThermalLibraryPath(kInstallDir).c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    // module_ stays null when a test never loads or the load fails, and then there is nothing to
    // free.
    if (module_ != nullptr) FreeLibrary(module_);
  }
  Fn Export(const char* name) const { return ProcAs<Fn>(GetProcAddress(module_, name)); }
  HMODULE module_ = nullptr;
};

TEST_F(ThermalLibrary, TheFeatureSwitchesOnlyOnceStarted) {
  Load();
  EXPECT_EQ(Export("KVR_EnableFeature")(), notebook::kThermalNotStarted);
  EXPECT_FALSE(notebook::GetThermalState().featureEnabled);
  EXPECT_EQ(Export("KVR_Start")(), 0u);
  EXPECT_EQ(Export("KVR_EnableFeature")(), 0u);
  EXPECT_EQ(KeyValue("thermal.started"), "1");
  EXPECT_EQ(KeyValue("thermal.feature"), "1");
  EXPECT_EQ(Export("KVR_DisableFeature")(), 0u);
  EXPECT_EQ(KeyValue("thermal.feature"), "0");
  // Refused calls are logged too: the first entry is the enable that returned kThermalNotStarted.
  EXPECT_EQ(notebook::ThermalCalls(), (std::vector<std::string>{"KVR_EnableFeature", "KVR_Start",
                                                                  "KVR_EnableFeature", "KVR_DisableFeature"}));
}

TEST_F(ThermalLibrary, AFailedStartLeavesItStopped) {
  notebook::ThermalLibraryConfig config;
  // KVR_Start returns this 6 unchanged, and the library still counts as not started, so the enable
  // that follows is refused.
  config.startResult = 6;
  Load(config);
  EXPECT_EQ(Export("KVR_Start")(), 6u);
  EXPECT_FALSE(notebook::GetThermalState().started);
  EXPECT_EQ(Export("KVR_EnableFeature")(), notebook::kThermalNotStarted);
}

TEST_F(ThermalLibrary, MissingExportsAreNotOffered) {
  notebook::ThermalLibraryConfig config;
  config.missingExports = {"KVR_Start"};
  Load(config);
  EXPECT_EQ(Export("KVR_Start"), nullptr);
  EXPECT_NE(Export("KVR_EnableFeature"), nullptr);
}

TEST_F(ThermalLibrary, StateKeysTakeOnlyZeroOrOne) {
  Load();
  std::string error;
  // The key writes the same state that the exports use, so "1" marks the library started without a
  // call to KVR_Start.
  EXPECT_TRUE(notebook::SetStateKey("thermal.started", "1", error));
  EXPECT_TRUE(notebook::GetThermalState().started);
  EXPECT_FALSE(notebook::SetStateKey("thermal.feature", "2", error));
  EXPECT_NE(error.find("thermal.feature"), std::string::npos);
  EXPECT_FALSE(notebook::GetThermalState().featureEnabled);
}

TEST(ThermalLibraryInstall, NotInstalledOrKeptFilesLeaveNoFile) {
  notebook::ThermalLibraryConfig absent;
  absent.installed = false;
  notebook::InstallThermalLibrary(absent, kInstallDir, notebook::Files::Put);
  EXPECT_FALSE(emu::files::Exists(notebook::ThermalLibraryPath(kInstallDir)));
  EXPECT_EQ(LoadLibraryW(notebook::ThermalLibraryPath(kInstallDir).c_str()), nullptr);

  // Keep leaves the disk as it is. The previous install left no file, so none appears now,
  // although the same config with Put writes one.
  notebook::InstallThermalLibrary({}, kInstallDir, notebook::Files::Keep);
  EXPECT_FALSE(emu::files::Exists(notebook::ThermalLibraryPath(kInstallDir)));
  notebook::InstallThermalLibrary({}, kInstallDir, notebook::Files::Put);
  EXPECT_TRUE(emu::files::Exists(notebook::ThermalLibraryPath(kInstallDir)));
}

}  // namespace

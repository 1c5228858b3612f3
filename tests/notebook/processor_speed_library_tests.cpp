/*
 * Installs the processor speed library from a config and uses it as a client does: load it from
 * the system directory, look up an export and call it. The preferences pass through the registry,
 * from the config at installation to PRPC_UpdateSettings when it is called. The tests therefore
 * change the registry between installing and updating, and then ask the emulation what was
 * applied.
 */
#include <gtest/gtest.h>

#include "emu/files.h"
#include "emu/registry.h"
#include "notebook/profile.h"
#include "notebook/processor_speed_library.h"
#include "windows.h"

namespace {

using QueryFn = DWORD (*)(DWORD*);
using UpdateFn = DWORD (*)();

// The tests take this config and change single fields, so 0x21 is the preference in force until an
// update succeeds.
notebook::ProcessorSpeedConfig Installed() {
  notebook::ProcessorSpeedConfig config;
  config.installed = true;
  config.flags = 0x30000001;
  config.systemPrefs = 0x21;
  config.smiVersion = 0x905;
  return config;
}

TEST(ProcessorSpeedLibrary, LivesInTheSystemDirectoryWithItsNativePreferences) {
  notebook::InstallProcessorSpeedLibrary(Installed(), notebook::Files::Put);
  EXPECT_EQ(notebook::ProcessorSpeedLibraryPath(), u"C:\\Windows\\System32\\PRPCUI.DLL");
  EXPECT_TRUE(emu::files::Exists(notebook::ProcessorSpeedLibraryPath()));
  // A DWORD is stored with its lowest byte first, so 0x30000001 becomes 01 00 00 30.
  EXPECT_EQ(emu::registry::GetValue(notebook::kProcessorSpeedKey, u"Flags"),
            (emu::registry::RawValue{REG_DWORD, {0x01, 0x00, 0x00, 0x30}}));
  EXPECT_EQ(emu::registry::GetValue(notebook::kProcessorSpeedKey, u"SystemPrefs"),
            (emu::registry::RawValue{REG_DWORD, {0x21, 0x00, 0x00, 0x00}}));
  EXPECT_FALSE(emu::registry::KeyExists(u"HKLM\\SOFTWARE\\WOW6432Node\\INTEL\\PRPC"));
}

TEST(ProcessorSpeedLibrary, AnswersItsVersionAndAppliesThePreferencesAsStored) {
  auto config = Installed();
  notebook::InstallProcessorSpeedLibrary(config, notebook::Files::Put);
  // The flag limits the search to the system directory, so the bare name finds the copy that was
  // just installed.
  HMODULE module = LoadLibraryExW(u"PRPCUI.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(module, nullptr);
  DWORD version = 0;
  EXPECT_EQ(ProcAs<QueryFn>(GetProcAddress(module, "PRPC_QuerySMIVersion"))(&version), 0u);
  EXPECT_EQ(version, 0x905u);
  // Differs from the 0x21 of the installation, so a result of 0x13 shows that the update reads the
  // registry at the time of the call.
  ASSERT_TRUE(emu::registry::SetDword(notebook::kProcessorSpeedKey, u"SystemPrefs", 0x13));
  EXPECT_EQ(ProcAs<UpdateFn>(GetProcAddress(module, "PRPC_UpdateSettings"))(), 0u);
  EXPECT_EQ(notebook::AppliedSystemPrefs(), 0x13u);
  // The count is 1 after one call, so installing does not count as an update.
  EXPECT_EQ(notebook::ProcessorSpeedUpdateCount(), 1u);
  FreeLibrary(module);
}

TEST(ProcessorSpeedLibrary, FailuresAreItsOwn) {
  auto config = Installed();
  // The two results differ, so each export can be seen to return its own.
  config.queryResult = 4;
  config.updateResult = 9;
  notebook::InstallProcessorSpeedLibrary(config, notebook::Files::Put);
  HMODULE module = LoadLibraryExW(u"PRPCUI.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(module, nullptr);
  DWORD version = 0;
  EXPECT_EQ(ProcAs<QueryFn>(GetProcAddress(module, "PRPC_QuerySMIVersion"))(&version), 4u);
  // The failing query has to leave the 0 set above and must not hand out 0x905.
  EXPECT_EQ(version, 0u);
  ASSERT_TRUE(emu::registry::SetDword(notebook::kProcessorSpeedKey, u"SystemPrefs", 0x13));
  EXPECT_EQ(ProcAs<UpdateFn>(GetProcAddress(module, "PRPC_UpdateSettings"))(), 9u);
  // A refused update applies nothing.
  EXPECT_EQ(notebook::AppliedSystemPrefs(), 0x21u);
  FreeLibrary(module);
}

TEST(ProcessorSpeedLibrary, TheDefaultNotebookHasNone) {
  // The empty braces give a config with its default values.
  notebook::InstallProcessorSpeedLibrary({}, notebook::Files::Put);
  EXPECT_FALSE(emu::files::Exists(notebook::ProcessorSpeedLibraryPath()));
  EXPECT_FALSE(emu::registry::KeyExists(notebook::kProcessorSpeedKey));
}

}  // namespace

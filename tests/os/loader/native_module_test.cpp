#include <gtest/gtest.h>

#include "emu/files.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "support/child_process.h"
#include "windows.h"

namespace {

std::u16string events() {
  WCHAR buffer[512];
  const DWORD n = GetEnvironmentVariableW(u"NATIVE_EVENTS", buffer, 512);
  return n < 512 ? std::u16string(buffer, n) : u"<long>";
}

class NativeModule : public testing::Test {
 protected:
  void install(const char* sharedObject) {
    ASSERT_TRUE(emu::files::PutBytes(u"C:\\Native\\native.dll", "MZ"));
    emu::loader::RegisterNativeModule(u"native.dll", sharedObject);
  }
};

TEST_F(NativeModule, LoadsOpensAttachesAndTheLastFreeDetachesAndCloses) {
  install(LOADER_NATIVE_ACCEPTING);
  HMODULE h = LoadLibraryW(u"C:\\Native\\native.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(events(), u"ctor attach");
  EXPECT_EQ(LoadLibraryW(u"C:\\native\\NATIVE.DLL"), h);
  FARPROC answer = GetProcAddress(h, "NativeAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(ProcAs<int (*)()>(answer)(), 42);
  EXPECT_EQ(GetProcAddress(h, "NoSuchSymbol"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(events(), u"ctor attach");
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(events(), u"ctor attach detach dtor");
}

TEST_F(NativeModule, ARefusedAttachIsFollowedByTheDetachAndTheObjectIsClosed) {
  install(LOADER_NATIVE_REFUSING);
  EXPECT_EQ(LoadLibraryW(u"C:\\Native\\native.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  EXPECT_EQ(events(), u"ctor attach detach dtor");
  EXPECT_FALSE(emu::loader::IsLoaded(u"native.dll"));
}

TEST_F(NativeModule, ResetDetachesAndClosesWhatIsStillLoaded) {
  install(LOADER_NATIVE_ACCEPTING);
  ASSERT_NE(LoadLibraryW(u"C:\\Native\\native.dll"), nullptr);
  // The environment resets before the loader, so only what the reset ran is noted.
  emu::ResetMachine();
  EXPECT_FALSE(emu::loader::IsLoaded(u"native.dll"));
  EXPECT_EQ(events(), u"detach dtor");
}

TEST_F(NativeModule, AMissingSharedObjectIsNotFound) {
  install("/nonexistent/native.so");
  EXPECT_EQ(LoadLibraryW(u"C:\\Native\\native.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace

namespace {

// A module left loaded at exit unmaps its view from its static destructor;
// the platform's tables, first used during its attach, must still answer.
TEST(ModuleAtExit, AModuleStillLoadedAtExitFindsThePlatformAliveInItsDestructors) {
  const child_process::Outcome outcome = child_process::Run(MODULE_AT_EXIT, LOADER_NATIVE_VIEW_HOLDER);
  EXPECT_TRUE(outcome.exited) << outcome.output;
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_EQ(outcome.output, "loaded\nview unmapped 1, mapping closed 1\n");
}

}  // namespace

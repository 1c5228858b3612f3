#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "emu/files.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "windows.h"

namespace {

int value1() { return 1; }
int value2() { return 2; }

void plant(const std::u16string& path) { ASSERT_TRUE(emu::files::PutBytes(path, "MZ")); }

emu::loader::Component component(std::u16string match, int (*value)()) {
  return {.match = std::move(match), .exports = {{"Value", reinterpret_cast<void*>(value)}}};
}

int callValue(HMODULE h) {
  FARPROC p = GetProcAddress(h, "Value");
  return p ? ProcAs<int (*)()>(p)() : -1;
}

TEST(Loader, AModuleNeedsBothItsFileAndAComponent) {
  emu::loader::RegisterComponent(component(u"lib.dll", value1));
  EXPECT_EQ(LoadLibraryW(u"C:\\Tools\\lib.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  plant(u"C:\\Tools\\other.dll");
  EXPECT_EQ(LoadLibraryW(u"C:\\Tools\\other.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  plant(u"C:\\Tools\\LIB.DLL");
  HMODULE h = LoadLibraryW(u"c:\\tools\\lib.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(callValue(h), 1);
  EXPECT_TRUE(FreeLibrary(h));
}

TEST(Loader, AFullPathMatchWinsOverABareName) {
  emu::loader::RegisterComponent(component(u"C:\\Special\\lib.dll", value2));
  emu::loader::RegisterComponent(component(u"LIB.dll", value1));
  plant(u"C:\\Special\\lib.dll");
  plant(u"C:\\Plain\\lib.dll");
  HMODULE special = LoadLibraryW(u"C:\\SPECIAL\\Lib.dll");
  HMODULE plain = LoadLibraryW(u"C:\\Plain\\lib.dll");
  ASSERT_NE(special, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(special, plain);
  EXPECT_EQ(callValue(special), 2);
  EXPECT_EQ(callValue(plain), 1);
}

TEST(Loader, MissingExportsAnswerNullWith127) {
  emu::loader::RegisterComponent(component(u"lib.dll", value1));
  plant(u"C:\\lib.dll");
  HMODULE h = LoadLibraryW(u"C:\\lib.dll");
  ASSERT_NE(h, nullptr);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(h, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(h, reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(5))), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST(Loader, ReferenceCountsShareOneModuleAndTheLastFreeDetaches) {
  std::vector<DWORD> calls;
  auto c = component(u"lib.dll", value1);
  c.dllMain = [&calls](HMODULE, DWORD reason) {
    calls.push_back(reason);
    return TRUE;
  };
  emu::loader::RegisterComponent(std::move(c));
  plant(u"C:\\Dir\\lib.dll");
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Dir"));
  HMODULE a = LoadLibraryW(u"C:\\Dir\\lib.dll");
  HMODULE b = LoadLibraryW(u"lib");  // the loaded module, by bare name without extension
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(emu::loader::RefCount(u"C:\\dir\\LIB.dll"), 2);
  EXPECT_EQ(GetModuleHandleW(u"LIB.DLL"), a);
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_TRUE(emu::loader::IsLoaded(u"lib.dll"));
  EXPECT_EQ(calls, std::vector<DWORD>{DLL_PROCESS_ATTACH});
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_EQ(calls, (std::vector<DWORD>{DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH}));
  EXPECT_FALSE(emu::loader::IsLoaded(u"lib.dll"));
  EXPECT_EQ(GetModuleHandleW(u"lib.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(FreeLibrary(a));
  // Loading again attaches a fresh module.
  HMODULE again = LoadLibraryW(u"C:\\Dir\\lib.dll");
  EXPECT_NE(again, nullptr);
  EXPECT_NE(again, a);
  EXPECT_EQ(calls.size(), 3u);
}

TEST(Loader, AnAttachThatFailsFailsTheLoadAfterItsDetach) {
  std::vector<DWORD> calls;
  auto c = component(u"lib.dll", value1);
  c.dllMain = [&calls](HMODULE, DWORD reason) {
    calls.push_back(reason);
    return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
  };
  emu::loader::RegisterComponent(std::move(c));
  plant(u"C:\\lib.dll");
  EXPECT_EQ(LoadLibraryW(u"C:\\lib.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  EXPECT_FALSE(emu::loader::IsLoaded(u"C:\\lib.dll"));
  // As Windows does it: the module hears of its unload and may undo its attach.
  EXPECT_EQ(calls, (std::vector<DWORD>{DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH}));
  const auto log = emu::loader::LoadLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].requested, u"C:\\lib.dll");
  EXPECT_EQ(log[0].resolved, u"C:\\lib.dll");
  EXPECT_FALSE(log[0].loaded);
}

TEST(Loader, AnAttachThatThrowsReachesTheCallerAndLeavesTheModuleUnloaded) {
  int attaches = 0;
  auto c = component(u"lib.dll", value1);
  c.dllMain = [&attaches](HMODULE, DWORD reason) {
    if (reason == DLL_PROCESS_ATTACH && ++attaches == 1) throw std::runtime_error("attach");
    return TRUE;
  };
  emu::loader::RegisterComponent(std::move(c));
  plant(u"C:\\lib.dll");
  EXPECT_THROW(LoadLibraryW(u"C:\\lib.dll"), std::runtime_error);
  EXPECT_FALSE(emu::loader::IsLoaded(u"C:\\lib.dll"));
  // Nothing waits for an attach that will never finish: another thread loads it afresh.
  HMODULE h = nullptr;
  std::thread([&h] { h = LoadLibraryW(u"C:\\lib.dll"); }).join();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(attaches, 2);
  EXPECT_EQ(emu::loader::RefCount(u"C:\\lib.dll"), 1);
}

TEST(Loader, BareNamesSearchTheApplicationSystemWindowsAndCurrentFolders) {
  emu::loader::RegisterComponent(component(u"C:\\App\\lib.dll", value1));
  emu::loader::RegisterComponent(component(u"C:\\Windows\\System32\\lib.dll", value2));
  emu::loader::RegisterComponent(component(u"C:\\Windows\\lib.dll", value2));
  emu::loader::RegisterComponent(component(u"C:\\Cwd\\lib.dll", value2));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Cwd", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Cwd"));
  emu::loader::SetApplicationDirectory(u"C:\\App");
  // Each folder in turn: planted from the last one searched to the first.
  const char16_t* order[] = {u"C:\\Cwd\\lib.dll", u"C:\\Windows\\lib.dll", u"C:\\Windows\\System32\\lib.dll",
                             u"C:\\App\\lib.dll"};
  for (const char16_t* path : order) {
    plant(path);
    HMODULE h = LoadLibraryW(u"lib.dll");
    ASSERT_NE(h, nullptr) << emu::files::LinuxPath(path);
    WCHAR name[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(h, name, MAX_PATH), 0u);
    EXPECT_EQ(std::u16string(name), path);
    EXPECT_EQ(emu::loader::LoadLog().back().resolved, path);
    FreeLibrary(h);
  }
}

TEST(Loader, SearchingSystem32OnlyNeverTakesAPlantedCopy) {
  emu::loader::RegisterComponent(component(u"C:\\App\\lib.dll", value1));
  emu::loader::RegisterComponent(component(u"C:\\Windows\\System32\\lib.dll", value2));
  emu::loader::SetApplicationDirectory(u"C:\\App");
  plant(u"C:\\App\\lib.dll");
  EXPECT_EQ(LoadLibraryExW(u"lib.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HMODULE planted = LoadLibraryW(u"lib.dll");
  ASSERT_NE(planted, nullptr);
  EXPECT_EQ(callValue(planted), 1);
  // Not even the copy already loaded from elsewhere.
  EXPECT_EQ(LoadLibraryExW(u"lib.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr);
  plant(u"C:\\Windows\\System32\\lib.dll");
  HMODULE system = LoadLibraryExW(u"lib.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(callValue(system), 2);
}

TEST(Loader, SystemModulesArePresentUnlessRemoved) {
  HMODULE k = GetModuleHandleW(u"kernel32.dll");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(LoadLibraryW(u"KERNEL32"), k);
  EXPECT_EQ(LoadLibraryExW(u"Kernel32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), k);
  EXPECT_EQ(LoadLibraryW(u"C:\\Windows\\System32\\kernel32.dll"), k);
  FARPROC p = GetProcAddress(k, "GetNativeSystemInfo");
  ASSERT_NE(p, nullptr);
  SYSTEM_INFO info{};
  ProcAs<void (*)(LPSYSTEM_INFO)>(p)(&info);
  EXPECT_EQ(info.u.s.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  WCHAR name[MAX_PATH];
  GetModuleFileNameW(k, name, MAX_PATH);
  EXPECT_TRUE(EqualsNoCase(name, u"C:\\Windows\\System32\\Kernel32.dll"));
  for (const char16_t* m : {u"KernelBase.dll", u"user32.dll", u"ADVAPI32.DLL", u"powrprof.dll"})
    EXPECT_NE(GetModuleHandleW(m), nullptr);

  emu::loader::RemoveExport(u"kernel32.dll", "GetNativeSystemInfo");
  EXPECT_EQ(GetProcAddress(k, "GetNativeSystemInfo"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  emu::loader::RemoveSystemModule(u"Kernel32.dll");
  EXPECT_EQ(GetModuleHandleW(u"kernel32.dll"), nullptr);
  EXPECT_EQ(LoadLibraryW(u"kernel32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  emu::ResetMachine();
  k = GetModuleHandleW(u"kernel32.dll");
  ASSERT_NE(k, nullptr);
  EXPECT_NE(GetProcAddress(k, "GetNativeSystemInfo"), nullptr);
}

TEST(Loader, RegisteredSystemModulesMergeTheirExports) {
  emu::loader::RegisterSystemModule(u"POWRPROF.DLL", {{"Value", reinterpret_cast<void*>(&value2)}});
  EXPECT_EQ(callValue(LoadLibraryW(u"powrprof.dll")), 2);
  emu::loader::RegisterSystemModule(u"extra.dll", {{"Value", reinterpret_cast<void*>(&value1)}});
  EXPECT_EQ(callValue(LoadLibraryExW(u"EXTRA.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)), 1);
}

TEST(Loader, TheProcessModuleAnswersNull) {
  HMODULE self = GetModuleHandleW(nullptr);
  ASSERT_NE(self, nullptr);
  WCHAR name[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(GetModuleFileNameW(self, name, MAX_PATH), n);
  EXPECT_EQ(std::u16string(name).rfind(u"C:\\Windows\\System32\\", 0), 0u);
  // A short buffer gets the path cut, terminated, with the error.
  WCHAR shortBuffer[5];
  EXPECT_EQ(GetModuleFileNameW(nullptr, shortBuffer, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::u16string(shortBuffer), u"C:\\W");
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x99), name, MAX_PATH), 0u);
}

TEST(Loader, ResetForgetsComponentsModulesAndLog) {
  emu::loader::RegisterComponent(component(u"lib.dll", value1));
  plant(u"C:\\Windows\\System32\\lib.dll");
  ASSERT_NE(LoadLibraryW(u"lib.dll"), nullptr);
  emu::ResetMachine();
  EXPECT_FALSE(emu::loader::IsLoaded(u"lib.dll"));
  EXPECT_TRUE(emu::loader::LoadLog().empty());
  plant(u"C:\\Windows\\System32\\lib.dll");
  EXPECT_EQ(LoadLibraryW(u"lib.dll"), nullptr);
}

}  // namespace

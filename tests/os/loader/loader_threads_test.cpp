#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "emu/files.h"
#include "emu/loader.h"
#include "windows.h"

namespace {

TEST(LoaderThreads, ConcurrentLoadsOfOneModuleAttachOnceAndShareIt) {
  std::atomic<int> attaches{0};
  std::promise<void> attaching;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  emu::loader::RegisterComponent({.match = u"slow.dll", .dllMain = [&](HMODULE, DWORD reason) {
                                    if (reason == DLL_PROCESS_ATTACH && attaches++ == 0) {
                                      attaching.set_value();
                                      released.wait();
                                    }
                                    return TRUE;
                                  }});
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\slow.dll", "MZ"));
  auto first = std::async(std::launch::async, [] { return LoadLibraryW(u"C:\\slow.dll"); });
  attaching.get_future().wait();
  // While the first attach runs, other lookups go on and a second load waits for it.
  EXPECT_NE(GetModuleHandleW(u"kernel32.dll"), nullptr);
  auto second = std::async(std::launch::async, [] { return LoadLibraryW(u"C:\\slow.dll"); });
  release.set_value();
  HMODULE a = first.get();
  HMODULE b = second.get();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(attaches.load(), 1);
  EXPECT_EQ(emu::loader::RefCount(u"C:\\slow.dll"), 2);
}

TEST(LoaderThreads, DllMainMayUseTheLoader) {
  HMODULE seenSelf = nullptr;
  HMODULE dependency = nullptr;
  emu::loader::RegisterComponent({.match = u"dep.dll"});
  emu::loader::RegisterComponent({.match = u"main.dll", .dllMain = [&](HMODULE self, DWORD reason) {
                                    if (reason == DLL_PROCESS_ATTACH) {
                                      seenSelf = GetModuleHandleW(u"main.dll");
                                      dependency = LoadLibraryW(u"C:\\dep.dll");
                                      EXPECT_EQ(LoadLibraryW(u"C:\\main.dll"), self);
                                    } else {
                                      FreeLibrary(dependency);
                                    }
                                    return TRUE;
                                  }});
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\dep.dll", "MZ"));
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\main.dll", "MZ"));
  HMODULE h = LoadLibraryW(u"C:\\main.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(seenSelf, h);
  EXPECT_TRUE(emu::loader::IsLoaded(u"dep.dll"));
  FreeLibrary(h);  // the load from inside attach
  FreeLibrary(h);
  EXPECT_FALSE(emu::loader::IsLoaded(u"main.dll"));
  EXPECT_FALSE(emu::loader::IsLoaded(u"dep.dll"));
}

}  // namespace

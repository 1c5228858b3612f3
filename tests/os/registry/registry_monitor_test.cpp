#include <gtest/gtest.h>

#include "emu/machine.h"
#include "emu/registry.h"
#include "reg_test_support.h"

namespace {

using namespace regtest;
namespace reg = emu::registry;

TEST(RegistryFailures, AFailedKeyFailsEveryCallThatReachesIt) {
  reg::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"V", 1);
  HKEY early = Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", KEY_ALL_ACCESS);
  ASSERT_NE(early, nullptr);
  reg::FailKey(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", ERROR_ACCESS_DENIED);

  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV", 0, KEY_READ | KEY_WOW64_32KEY, &key),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV", 0, nullptr, 0,
                            KEY_READ | KEY_WOW64_32KEY, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  DWORD v = 2, size = 4;
  EXPECT_EQ(RegQueryValueExW(early, u"V", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueExW(early, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(reg::GetValue(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"V")->data, Bytes({1, 0, 0, 0}));
  // Other keys, even the other view of the same name, still work.
  HKEY native = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV");
  EXPECT_NE(native, nullptr);
  RegCloseKey(native);
  // Closing is never refused.
  EXPECT_EQ(RegCloseKey(early), ERROR_SUCCESS);

  reg::ClearFailures();
  key = Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV", KEY_READ | KEY_WOW64_32KEY);
  EXPECT_NE(key, nullptr);
  RegCloseKey(key);
}

TEST(RegistryFailures, NextCallsOfAFunctionFailThenRecover) {
  reg::SetDword(u"HKCU\\A", u"V", 1);
  reg::SetDword(u"HKCU\\B", u"V", 1);
  reg::FailNextCalls("RegOpenKeyExW", 2, ERROR_NOT_ENOUGH_MEMORY, u"HKCU\\B");
  reg::FailNextCalls("RegQueryValueExW", 1, ERROR_INVALID_DATA);

  HKEY a = Open(HKEY_CURRENT_USER, u"A");  // not the key named
  ASSERT_NE(a, nullptr);
  HKEY b = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"B", 0, KEY_READ, &b), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"B", 0, KEY_READ, &b), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"B", 0, KEY_READ, &b), ERROR_SUCCESS);

  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(b, u"V", nullptr, nullptr, nullptr, &size), ERROR_INVALID_DATA);
  EXPECT_EQ(RegQueryValueExW(a, u"V", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(a);
  RegCloseKey(b);
}

TEST(RegistryMonitor, OpenHandlesAreCounted) {
  EXPECT_EQ(reg::OpenKeyHandleCount(), 0u);
  HKEY a = Create(HKEY_CURRENT_USER, u"A\\B");
  HKEY b = Open(HKEY_CURRENT_USER, u"A");
  HKEY c = Open(a, u"");  // a second handle to the same key
  EXPECT_NE(c, a);
  EXPECT_EQ(reg::OpenKeyHandleCount(), 3u);
  HKEY failed = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, u"Missing", 0, KEY_READ, &failed);
  EXPECT_EQ(reg::OpenKeyHandleCount(), 3u);
  for (HKEY h : {a, b, c}) RegCloseKey(h);
  EXPECT_EQ(reg::OpenKeyHandleCount(), 0u);
}

TEST(RegistryMonitor, CallLogNamesFunctionKeyValueAndResult) {
  reg::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Setup", 1);
  HKEY key = Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV", KEY_READ | KEY_WOW64_32KEY);
  DWORD size = 0;
  RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size);
  RegCloseKey(key);

  const std::u16string path = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV";
  auto log = reg::CallLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].function, "RegOpenKeyExW");
  EXPECT_EQ(log[0].keyPath, path);
  EXPECT_EQ(log[0].result, ERROR_SUCCESS);
  EXPECT_EQ(log[1].function, "RegQueryValueExW");
  EXPECT_EQ(log[1].keyPath, path);
  EXPECT_EQ(log[1].valueName, u"Missing");
  EXPECT_EQ(log[1].result, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(log[2].function, "RegCloseKey");
  EXPECT_EQ(log[2].keyPath, path);

  reg::ClearCallLog();
  EXPECT_TRUE(reg::CallLog().empty());
}

TEST(RegistryMonitor, ResetEmptiesEverything) {
  reg::SetDword(u"HKLM\\SOFTWARE\\X", u"V", 1);
  reg::SetDword(u"HKCU\\X", u"V", 1);
  HKEY key = Open(HKEY_CURRENT_USER, u"X");
  reg::FailKey(u"HKCU\\Y", ERROR_ACCESS_DENIED);
  ASSERT_NE(key, nullptr);

  emu::ResetMachine();
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE"));
  EXPECT_FALSE(reg::KeyExists(u"HKCU\\X"));
  EXPECT_EQ(reg::OpenKeyHandleCount(), 0u);
  EXPECT_TRUE(reg::CallLog().empty());
  EXPECT_NE(Create(HKEY_CURRENT_USER, u"Y"), nullptr);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

}  // namespace

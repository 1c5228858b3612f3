#include <gtest/gtest.h>

#include "emu/clock.h"
#include "emu/registry.h"
#include "reg_test_support.h"

namespace {

using namespace regtest;
namespace reg = emu::registry;

TEST(RegistryKeys, CreateMakesEveryMissingKeyAndTellsWhetherItWasNew) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\A\\B\\C", 0, nullptr, 0, KEY_READ, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  EXPECT_TRUE(reg::KeyExists(u"HKCU\\SOFTWARE\\A\\B"));
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"software\\a\\b\\c\\", 0, nullptr, 0, KEY_READ, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
}

TEST(RegistryKeys, CreateKeepsWhetherSecurityAttributesWerePassed) {
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Sec\\Inner", 0, nullptr, 0, KEY_READ, &sa, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  for (const char16_t* path : {u"HKLM\\SOFTWARE\\Sec", u"HKLM\\SOFTWARE\\Sec\\Inner"}) {
    auto attributes = reg::CreationAttributes(path);
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->passed);
    EXPECT_EQ(attributes->inheritHandle, TRUE);
  }
  reg::CreateKey(u"HKLM\\SOFTWARE\\Plain");
  EXPECT_FALSE(reg::CreationAttributes(u"HKLM\\SOFTWARE\\Plain")->passed);
}

TEST(RegistryKeys, MalformedAndMissingPaths) {
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nothing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\\\X", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_BAD_PATHNAME);
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE"));
  EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, u".DEFAULT", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryKeys, BadHandlesAreRefusedEverywhere) {
  HKEY bad = reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x1234));
  HKEY out = nullptr;
  DWORD size = 0, count = 0;
  WCHAR name[8];
  DWORD length = 8;
  for (HKEY h : {bad, static_cast<HKEY>(nullptr)}) {
    EXPECT_EQ(RegOpenKeyExW(h, u"X", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyExW(h, u"X", 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(h, u"V", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExW(h, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&size), 4), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueW(h, u"V"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumKeyExW(h, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumValueW(h, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyW(h, u"X"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
  }
  // A closed handle is bad too.
  HKEY key = Create(HKEY_CURRENT_USER, u"K");
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST(RegistryKeys, AccessMaskIsCheckedPerOperation) {
  reg::SetDword(u"HKCU\\K\\Sub", u"V", 1);
  reg::SetDword(u"HKCU\\K", u"V", 1);
  DWORD v = 1, size = 4;
  WCHAR name[8];
  struct Case {
    REGSAM sam;
    LONG query, set, enumKeys;
  } cases[] = {
      {KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {KEY_SET_VALUE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
      {KEY_ENUMERATE_SUB_KEYS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {KEY_CREATE_SUB_KEY, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {KEY_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {KEY_WRITE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
      {GENERIC_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {GENERIC_WRITE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
      {GENERIC_ALL, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sam);
    reg::DeleteKeyTree(u"HKCU\\K\\New");
    HKEY key = Open(HKEY_CURRENT_USER, u"K", c.sam);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, nullptr, &size), c.query);
    EXPECT_EQ(RegEnumValueW(key, 0, name, &(size = 8), nullptr, nullptr, nullptr, nullptr), c.query);
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &size, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              c.query);
    EXPECT_EQ(RegSetValueExW(key, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), c.set);
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &(size = 8), nullptr, nullptr, nullptr, nullptr), c.enumKeys);
    // Creating a subkey, like opening one, asks nothing of the parent handle's rights.
    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, u"New", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(reg::KeyExists(u"HKCU\\K\\New"));
    if (created) RegCloseKey(created);
    HKEY sub = Open(key, u"Sub");
    EXPECT_NE(sub, nullptr);
    RegCloseKey(sub);
    RegCloseKey(key);
  }
  HKEY readOnly = Open(HKEY_CURRENT_USER, u"K", KEY_QUERY_VALUE);
  EXPECT_EQ(RegSetValueExW(readOnly, u"Other", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(readOnly, u"V"), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(reg::GetValue(u"HKCU\\K", u"Other"));
  EXPECT_TRUE(reg::GetValue(u"HKCU\\K", u"V"));
  RegCloseKey(readOnly);
}

TEST(RegistryKeys, DeletingKeys) {
  reg::CreateKey(u"HKCU\\P\\Child\\Grandchild");
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"P\\Child"), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(reg::KeyExists(u"HKCU\\P\\Child\\Grandchild"));
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"P\\Child\\Grandchild"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyExW(HKEY_CURRENT_USER, u"P\\child", 0, 0), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"P\\Child"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);  // the hive itself
  EXPECT_TRUE(reg::KeyExists(u"HKCU\\P"));
}

TEST(RegistryKeys, DeletingAKeyThroughItsOwnHandleNeedsNoRightOnTheHandle) {
  for (REGSAM sam : {REGSAM{KEY_READ}, REGSAM{KEY_QUERY_VALUE}, REGSAM{KEY_ALL_ACCESS}}) {
    SCOPED_TRACE(sam);
    reg::CreateKey(u"HKCU\\Q\\Gone");
    HKEY key = Open(HKEY_CURRENT_USER, u"Q\\Gone", sam);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(RegDeleteKeyExW(key, u"", 0, 0), ERROR_SUCCESS);
    EXPECT_FALSE(reg::KeyExists(u"HKCU\\Q\\Gone"));
    RegCloseKey(key);
  }
  // A key with subkeys still stays, whatever the handle.
  reg::CreateKey(u"HKCU\\Q\\Full\\Child");
  HKEY full = Open(HKEY_CURRENT_USER, u"Q\\Full", KEY_ALL_ACCESS);
  EXPECT_EQ(RegDeleteKeyExW(full, u"", 0, 0), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(reg::KeyExists(u"HKCU\\Q\\Full"));
  RegCloseKey(full);
}

TEST(RegistryKeys, HandlesToADeletedKeyAnswerKeyDeleted) {
  reg::SetDword(u"HKCU\\Doomed", u"V", 1);
  HKEY key = Open(HKEY_CURRENT_USER, u"Doomed", KEY_ALL_ACCESS);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Doomed"), ERROR_SUCCESS);
  DWORD v = 1, size = 4;
  WCHAR name[8];
  HKEY out = nullptr;
  EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueExW(key, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_KEY_DELETED);
  EXPECT_EQ(RegEnumValueW(key, 0, name, &(size = 8), nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyExW(key, u"Sub", 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyExW(key, u"", 0, KEY_READ, &out), ERROR_KEY_DELETED);
  // A key made again at the same path is a different key.
  reg::SetDword(u"HKCU\\Doomed", u"V", 2);
  EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(reg::OpenKeyHandleCount(), 0u);
}

TEST(RegistryKeys, PredefinedRootsCloseAsSuccessAndCountNothing) {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_USERS, HKEY_CLASSES_ROOT})
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
  HKEY same = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &same), ERROR_SUCCESS);
  EXPECT_EQ(same, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(reg::OpenKeyHandleCount(), 0u);
  // Values may live at a hive root.
  DWORD v = 3;
  EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"RootValue", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_SUCCESS);
  EXPECT_TRUE(reg::GetValue(u"HKEY_CURRENT_USER", u"RootValue"));
}

ULONGLONG Ticks(const FILETIME& t) { return static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime; }

ULONGLONG WriteTime(HKEY key) {
  FILETIME t{};
  EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, &t),
            ERROR_SUCCESS);
  return Ticks(t);
}

TEST(RegistryKeys, WriteTimesFollowThePlatformClock) {
  emu::clock::UseVirtualTime(SYSTEMTIME{2026, 12, 4, 31, 8, 0, 0, 0});
  const ULONGLONG start = emu::clock::Now();
  HKEY key = Create(HKEY_CURRENT_USER, u"Timed");
  EXPECT_EQ(WriteTime(key), start);

  emu::clock::Advance(1000);
  DWORD v = 1;
  RegSetValueExW(key, u"V", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
  EXPECT_EQ(WriteTime(key), start + 10'000'000);

  // Making or removing a subkey writes the parent; reading writes nothing.
  emu::clock::Advance(1000);
  RegCloseKey(Create(key, u"Sub"));
  EXPECT_EQ(WriteTime(key), start + 20'000'000);
  emu::clock::Advance(1000);
  DWORD size = 0;
  RegQueryValueExW(key, u"V", nullptr, nullptr, nullptr, &size);
  EXPECT_EQ(WriteTime(key), start + 20'000'000);
  RegDeleteKeyW(key, u"Sub");
  EXPECT_EQ(WriteTime(key), start + 30'000'000);

  WCHAR name[8];
  DWORD length = 8;
  FILETIME sub{};
  RegCloseKey(Create(key, u"Sub"));
  ASSERT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, &sub), ERROR_SUCCESS);
  EXPECT_EQ(Ticks(sub), start + 30'000'000);
  RegCloseKey(key);
}

}  // namespace

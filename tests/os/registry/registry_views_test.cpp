/*
 * Checks how the 32-bit and the 64-bit view of the registry share one tree. Keys are primed by
 * their stored path through emu::registry, where the 32-bit copy of HKLM\SOFTWARE lies under
 * WOW6432Node, and are then opened, created or deleted through the API with a view flag. Which
 * stored key was reached shows in its value or in which of the two copies exists afterwards. Paths
 * given to emu::registry are never redirected, which is what makes them usable as the check.
 */
#include <gtest/gtest.h>

#include "emu/registry.h"
#include "emu/sysinfo.h"
#include "reg_test_support.h"

namespace {

using namespace regtest;
namespace reg = emu::registry;

// Both copies exist and each holds the number of its view, so a wrong redirection shows as a wrong
// value and not just as a missing key. Without a flag the 64-bit view is used.
TEST(RegistryViews, ThirtyTwoBitFlagReachesTheWow6432NodeCopyOnly) {
  reg::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Which", 32);
  reg::SetDword(u"HKLM\\SOFTWARE\\Tavrin\\ZOLTV", u"Which", 64);

  struct Case {
    REGSAM view;
    DWORD expected;
  } cases[] = {{KEY_WOW64_32KEY, 32}, {KEY_WOW64_64KEY, 64}, {0, 64}};
  for (const auto& c : cases) {
    HKEY key = Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV", KEY_READ | c.view);
    ASSERT_NE(key, nullptr) << c.view;
    DWORD value = 0, size = sizeof(value);
    EXPECT_EQ(RegQueryValueExW(key, u"Which", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, c.expected) << c.view;
    RegCloseKey(key);
  }
}

// There is no falling back: a key missing in the requested view is reported as missing even if the
// other view has it.
TEST(RegistryViews, KeyInOneViewOnlyIsMissingInTheOther) {
  reg::CreateKey(u"HKLM\\SOFTWARE\\WOW6432Node\\OnlyThirtyTwo");
  reg::CreateKey(u"HKLM\\SOFTWARE\\OnlySixtyFour");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OnlyThirtyTwo", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OnlySixtyFour", 0, KEY_READ | KEY_WOW64_32KEY, &key),
            ERROR_FILE_NOT_FOUND);
  key = Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OnlyThirtyTwo", KEY_READ | KEY_WOW64_32KEY);
  EXPECT_NE(key, nullptr);
  RegCloseKey(key);
}

// The path passed to the call doesn't mention WOW6432Node. The node is put in after SOFTWARE, and
// nothing may appear under the plain path.
TEST(RegistryViews, CreatingInThe32BitViewStoresUnderWow6432Node) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV", KEY_ALL_ACCESS | KEY_WOW64_32KEY);
  ASSERT_NE(key, nullptr);
  DWORD one = 1;
  ASSERT_EQ(RegSetValueExW(key, u"Setup", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(reg::GetValue(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Setup"));
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE\\Tavrin"));
  // The stored path opened natively is the same key.
  key = Open(HKEY_LOCAL_MACHINE, u"Software\\Wow6432Node\\tavrin\\zoltv");
  ASSERT_NE(key, nullptr);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"SETUP", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  RegCloseKey(key);
}

// The child is opened without a view flag and must still land in the 32-bit copy, so the handle
// has to remember its view. If it were lost, the value read would be 64.
TEST(RegistryViews, ViewCarriesToKeysOpenedRelativeToAHandle) {
  reg::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data", u"V", 32);
  reg::SetDword(u"HKLM\\SOFTWARE\\Tavrin\\ZOLTV\\Data", u"V", 64);
  // From the SOFTWARE key itself and from the hive opened in the 32-bit view.
  struct Case {
    const char16_t* first;
    const char16_t* rest;
  } cases[] = {{u"SOFTWARE", u"Tavrin\\ZOLTV\\Data"}, {u"SOFTWARE\\Tavrin", u"ZOLTV\\Data"}};
  for (const auto& c : cases) {
    HKEY parent = Open(HKEY_LOCAL_MACHINE, c.first, KEY_READ | KEY_WOW64_32KEY);
    ASSERT_NE(parent, nullptr);
    HKEY child = Open(parent, c.rest, KEY_READ);
    ASSERT_NE(child, nullptr);
    DWORD value = 0, size = 4;
    RegQueryValueExW(child, u"V", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    EXPECT_EQ(value, 32u);
    RegCloseKey(child);
    RegCloseKey(parent);
  }
}

// The keys are made at their plain paths only, with no WOW6432Node copy. Opening them with the
// 32-bit flag would fail if these paths were redirected.
TEST(RegistryViews, OnlySoftwareOfTheMachineHiveIsRedirected) {
  reg::CreateKey(u"HKLM\\SYSTEM\\CurrentControlSet\\Services\\KORRZTSVC\\Parameters");
  reg::CreateKey(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV");
  HKEY key = Open(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Services\\KORRZTSVC\\Parameters",
                  KEY_READ | KEY_WOW64_32KEY);
  EXPECT_NE(key, nullptr);
  RegCloseKey(key);
  key = Open(HKEY_CURRENT_USER, u"SOFTWARE\\Tavrin\\ZOLTV", KEY_READ | KEY_WOW64_32KEY);
  EXPECT_NE(key, nullptr);
  RegCloseKey(key);
}

TEST(RegistryViews, DeleteKeyExHonoursTheViewFlag) {
  reg::CreateKey(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\Gone");
  reg::CreateKey(u"HKLM\\SOFTWARE\\Tavrin\\Gone");
  EXPECT_EQ(RegDeleteKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\Gone", KEY_WOW64_32KEY, 0), ERROR_SUCCESS);
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\Gone"));
  // The copy in the other view has to survive, as the two keys differ only in the node.
  EXPECT_TRUE(reg::KeyExists(u"HKLM\\SOFTWARE\\Tavrin\\Gone"));

  // RegDeleteKeyW takes the view from the handle.
  reg::CreateKey(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\Gone");
  HKEY parent = Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin", KEY_ALL_ACCESS | KEY_WOW64_32KEY);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(RegDeleteKeyW(parent, u"Gone"), ERROR_SUCCESS);
  RegCloseKey(parent);
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\Gone"));
  EXPECT_TRUE(reg::KeyExists(u"HKLM\\SOFTWARE\\Tavrin\\Gone"));
}

// With an Intel processor set, the flags are accepted but change nothing: each one, and none at
// all, leads to the same stored key.
TEST(RegistryViews, A32BitSystemHasOneViewWhateverTheFlags) {
  // Has to come before the keys are opened, as the processor decides whether there are two views.
  emu::sysinfo::SetProcessor({PROCESSOR_ARCHITECTURE_INTEL, 2});
  reg::SetDword(u"HKLM\\SOFTWARE\\Tavrin\\ZOLTV", u"Which", 1);
  // The braces give all three entries the type REGSAM, which the loop needs to deduce one list
  // type.
  for (REGSAM view : {REGSAM{KEY_WOW64_32KEY}, REGSAM{KEY_WOW64_64KEY}, REGSAM{0}}) {
    SCOPED_TRACE(view);
    HKEY key = Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV", KEY_READ | view);
    ASSERT_NE(key, nullptr);
    DWORD value = 0, size = sizeof(value);
    EXPECT_EQ(RegQueryValueExW(key, u"Which", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    RegCloseKey(key);
  }
  HKEY made = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\Made", KEY_ALL_ACCESS | KEY_WOW64_32KEY);
  ASSERT_NE(made, nullptr);
  RegCloseKey(made);
  EXPECT_TRUE(reg::KeyExists(u"HKLM\\SOFTWARE\\Tavrin\\Made"));
  // Creating with the 32-bit flag must not bring the node into being on such a system.
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE\\WOW6432Node"));
  // Deleting follows the same rule, so the 32-bit flag finds the key at its plain path.
  EXPECT_EQ(RegDeleteKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\Made", KEY_WOW64_32KEY, 0), ERROR_SUCCESS);
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE\\Tavrin\\Made"));
}

}  // namespace

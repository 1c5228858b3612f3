/*
 * Checks how the Reg*ValueW calls store, return, list and delete values, down to single bytes and
 * error codes. Tests of the fixture work on one open key under HKEY_CURRENT_USER and reach the
 * same key by path through emu::registry, which shows what is really stored, apart from what a
 * query returns. Either side may prime a value for the other. The last test uses only the
 * emu::registry functions, without a handle.
 */
#include <gtest/gtest.h>

#include "emu/registry.h"
#include "reg_test_support.h"

namespace {

using namespace regtest;
namespace reg = emu::registry;

// Opens the key before each test and closes it after. A failed ASSERT in SetUp keeps the test body
// from running with a null handle.
class RegistryValues : public testing::Test {
 protected:
  void SetUp() override { key_ = Create(HKEY_CURRENT_USER, u"SOFTWARE\\Tavrin\\ZOLTV"); ASSERT_NE(key_, nullptr); }
  void TearDown() override { RegCloseKey(key_); }
  HKEY key_ = nullptr;
};

// Only a REG_SZ is completed with a terminator when set, so the unterminated REG_EXPAND_SZ must
// come back as given. InnerNul already ends in a NUL and stays as it is.
TEST_F(RegistryValues, EveryTypeAndLengthComesBackExactly) {
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {u"InnerNul", REG_SZ, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0})},  // NUL inside
      {u"ExpandNoTerminator", REG_EXPAND_SZ, Utf16(u"%a%", false)},
      {u"Multi", REG_MULTI_SZ, Utf16(std::u16string_view(u"a\0b\0", 4), true)},
      {u"Expand", REG_EXPAND_SZ, Utf16(u"%SystemRoot%", true)},
      {u"ShortDword", REG_DWORD, Bytes({1, 2})},
      {u"Qword", REG_QWORD, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
      {u"Binary", REG_BINARY, Bytes({0, 0xFF, 0x7F})},
      {u"Custom", 0x12345, Bytes({9})},
      {u"", REG_SZ, Utf16(u"default", true)},
  };
  for (const auto& c : cases)
    ASSERT_EQ(RegSetValueExW(key_, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS);
  for (const auto& c : cases) {
    // Filled with 0xCC, so that a byte written past the value is noticed. It is larger than the
    // longest case, %SystemRoot% with 26 bytes, so buffer[size] exists for each one.
    std::vector<BYTE> buffer(64, 0xCC);
    DWORD type = 0, size = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(RegQueryValueExW(key_, c.name, nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.data.size());
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), c.data);
    // Nothing is added after the stored bytes, not even a terminator.
    EXPECT_EQ(buffer[size], 0xCC);
  }
}

// "hello" and its terminator are 6 characters, 12 bytes. A query without a buffer succeeds and
// reports that size.
TEST_F(RegistryValues, SizeQueriesAndTooSmallBuffers) {
  auto data = Utf16(u"hello", true);
  RegSetValueExW(key_, u"Text", 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));

  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExW(key_, u"Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

  // One byte too small. The call reports the 12 bytes needed and must leave the buffer untouched,
  // not fill in a part.
  std::vector<BYTE> small(11, 0xAB);
  size = static_cast<DWORD>(small.size());
  EXPECT_EQ(RegQueryValueExW(key_, u"Text", nullptr, nullptr, small.data(), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(small, std::vector<BYTE>(11, 0xAB));

  // Neither data nor size: only whether it exists.
  EXPECT_EQ(RegQueryValueExW(key_, u"Text", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key_, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  BYTE b = 0;
  // A buffer without a size is refused, as the call can't know how much fits.
  EXPECT_EQ(RegQueryValueExW(key_, u"Text", nullptr, nullptr, &b, nullptr), ERROR_INVALID_PARAMETER);
}

// Null and the empty string are used in turn for setting, reading and deleting, so each step fails
// if the two named different values.
TEST_F(RegistryValues, NullAndEmptyNamesAreTheDefaultValue) {
  DWORD v = 7;
  ASSERT_EQ(RegSetValueExW(key_, nullptr, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  DWORD out = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(key_, u"", nullptr, nullptr, reinterpret_cast<BYTE*>(&out), &size), ERROR_SUCCESS);
  EXPECT_EQ(out, 7u);
  EXPECT_EQ(reg::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"")->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(RegDeleteValueW(key_, u""), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key_, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

// The second set differs from the first only in case. It replaces the data but not the name, and
// the missing entry at index 1 shows that no second value was made.
TEST_F(RegistryValues, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  DWORD v = 1;
  RegSetValueExW(key_, u"ÄnderungXyz", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
  v = 2;
  ASSERT_EQ(RegSetValueExW(key_, u"äNDERUNGxYZ", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  WCHAR name[32];
  DWORD length = 32;
  ASSERT_EQ(RegEnumValueW(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // The returned length leaves out the terminator, so it can serve as the string's length.
  EXPECT_EQ(std::u16string(name, length), u"ÄnderungXyz");
  EXPECT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(reg::GetValue(u"HKEY_CURRENT_USER\\software\\TAVRIN\\zoltv", u"änderungxyz")->data, Bytes({2, 0, 0, 0}));

  // Keys too.
  HKEY again = Open(HKEY_CURRENT_USER, u"software\\TAVRIN\\Zoltv");
  EXPECT_NE(again, nullptr);
  RegCloseKey(again);
}

// Odd has three bytes: a zero completes the B, then two more end the string, six in all.
// OddEndingInNul needs one byte only, because the completed last character is already the
// terminator.
TEST_F(RegistryValues, AStringSetWithoutItsTerminatorIsStoredWithOne) {
  struct Case {
    const char16_t* name;
    std::vector<BYTE> given, stored;
  } cases[] = {
      {u"NoTerminator", Utf16(u"abc", false), Utf16(u"abc", true)},
      {u"Terminated", Utf16(u"abc", true), Utf16(u"abc", true)},
      {u"Empty", {}, Bytes({0, 0})},
      // An odd count ends in half a character: it is completed, then terminated.
      {u"Odd", Bytes({'A', 0, 'B'}), Bytes({'A', 0, 'B', 0, 0, 0})},
      {u"OddEndingInNul", Bytes({'A', 0, 0}), Bytes({'A', 0, 0, 0})},
  };
  for (const auto& c : cases) {
    // The name is copied unit by unit into a narrow string, which is enough here because these
    // names are plain ASCII.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    ASSERT_EQ(RegSetValueExW(key_, c.name, 0, REG_SZ, c.given.data(), static_cast<DWORD>(c.given.size())),
              ERROR_SUCCESS);
    // Read past the API first: the terminator must be in the stored value itself and not be added
    // when a query returns it.
    EXPECT_EQ(*reg::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", c.name), (reg::RawValue{REG_SZ, c.stored}));
    std::vector<BYTE> buffer(16, 0xCC);
    DWORD size = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(RegQueryValueExW(key_, c.name, nullptr, nullptr, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), c.stored);
  }
}

// The size starts at 99, so that a call that leaves it alone is told apart from one that sets it
// to 0. This holds with and without a buffer.
TEST_F(RegistryValues, AMissingValueSetsTheGivenSizeToZero) {
  DWORD size = 99, type = 77;
  BYTE data[4] = {};
  EXPECT_EQ(RegQueryValueExW(key_, u"Missing", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, 0u);
  size = 99;
  EXPECT_EQ(RegQueryValueExW(key_, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, 0u);
}

// 0xFFFF is the last address below 64 KB. The calls have to refuse such a pointer before using it,
// since reading or writing there would fault.
TEST_F(RegistryValues, PointersIntoTheFirst64KbAreRefusedWithNoAccess) {
  // The value must exist, or the queries below would report a missing value and the enumeration
  // would have no entry 0.
  reg::SetDword(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"V", 5);
  for (UINT_PTR address : {UINT_PTR{1}, UINT_PTR{0x1000}, UINT_PTR{0xFFFF}}) {
    SCOPED_TRACE(address);
    auto* bad = reinterpret_cast<BYTE*>(address);
    DWORD size = 4, type = 0;
    WCHAR name[8];
    DWORD length = 8;
    EXPECT_EQ(RegSetValueExW(key_, u"W", 0, REG_DWORD, bad, 4), ERROR_NOACCESS);
    EXPECT_EQ(RegQueryValueExW(key_, u"V", nullptr, nullptr, bad, &size), ERROR_NOACCESS);
    EXPECT_EQ(RegQueryValueExW(key_, u"V", nullptr, reinterpret_cast<DWORD*>(bad), nullptr, &size), ERROR_NOACCESS);
    EXPECT_EQ(RegEnumValueW(key_, 0, name, &length, nullptr, &type, bad, &size), ERROR_NOACCESS);
  }
  // The refused set must not leave an empty value behind either.
  EXPECT_FALSE(reg::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"W"));
}

// The text is 14 bytes long and 5 are given, which ends in the middle of the c. REG_BINARY data is
// kept like that and not completed as a REG_SZ would be.
TEST_F(RegistryValues, SetStoresExactlyTheCountGivenAndRefusesMissingData) {
  auto text = Utf16(u"abcdef", true);
  ASSERT_EQ(RegSetValueExW(key_, u"Cut", 0, REG_BINARY, text.data(), 5), ERROR_SUCCESS);
  EXPECT_EQ(reg::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"Cut")->data, Bytes({'a', 0, 'b', 0, 'c'}));
  // Null data is refused only together with a count above zero. With a count of 0 it stores an
  // empty value.
  EXPECT_EQ(RegSetValueExW(key_, u"NoData", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  EXPECT_FALSE(reg::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"NoData"));
  EXPECT_EQ(RegSetValueExW(key_, u"Zero", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(reg::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"Zero")->data.size(), 0u);
}

// Deleting ignores case as lookups do, and deleting the same value again reports that it isn't
// there.
TEST_F(RegistryValues, DeleteValue) {
  reg::SetDword(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"A", 1);
  EXPECT_EQ(RegDeleteValueW(key_, u"a"), ERROR_SUCCESS);
  EXPECT_FALSE(reg::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"A"));
  EXPECT_EQ(RegDeleteValueW(key_, u"A"), ERROR_FILE_NOT_FOUND);
}

// SetString adds the terminator and uses REG_SZ unless told otherwise, and without the terminator
// nothing is added: 6 bytes against 4 for "ab".
TEST(RegistryFace, PrimedStringsWithAndWithoutTerminator) {
  reg::SetString(u"HKLM\\SOFTWARE\\T", u"With", u"ab");
  reg::SetString(u"HKLM\\SOFTWARE\\T", u"Without", u"ab", false, REG_EXPAND_SZ);
  EXPECT_EQ(*reg::GetValue(u"HKLM\\SOFTWARE\\T", u"With"), (reg::RawValue{REG_SZ, Bytes({'a', 0, 'b', 0, 0, 0})}));
  EXPECT_EQ(*reg::GetValue(u"HKLM\\SOFTWARE\\T", u"Without"), (reg::RawValue{REG_EXPAND_SZ, Bytes({'a', 0, 'b', 0})}));
  // HKEY_USERS isn't a root this registry takes, and the refusal shows in the return value.
  EXPECT_FALSE(reg::SetDword(u"HKEY_USERS\\X", u"V", 1));
  EXPECT_TRUE(reg::DeleteKeyTree(u"HKLM\\SOFTWARE\\T"));
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE\\T"));
  // The result tells whether there was a key to delete, so the second call returns false.
  EXPECT_FALSE(reg::DeleteKeyTree(u"HKLM\\SOFTWARE\\T"));
}

}  // namespace

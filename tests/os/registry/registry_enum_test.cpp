#include <gtest/gtest.h>

#include "emu/registry.h"
#include "reg_test_support.h"

namespace {

using namespace regtest;
namespace reg = emu::registry;

class RegistryEnum : public testing::Test {
 protected:
  void SetUp() override {
    reg::CreateKey(u"HKCU\\E\\First");
    reg::CreateKey(u"HKCU\\E\\SecondLonger");
    reg::SetValue(u"HKCU\\E", u"Small", REG_BINARY, Bytes({1}));
    reg::SetValue(u"HKCU\\E", u"LongerName", REG_BINARY, Bytes({1, 2, 3, 4, 5}));
    key_ = Open(HKEY_CURRENT_USER, u"E");
    ASSERT_NE(key_, nullptr);
  }
  void TearDown() override { RegCloseKey(key_); }
  HKEY key_ = nullptr;
};

TEST_F(RegistryEnum, SubKeysWithCountsInCharacters) {
  WCHAR name[32];
  DWORD length = 32;
  FILETIME written{};
  ASSERT_EQ(RegEnumKeyExW(key_, 0, name, &length, nullptr, nullptr, nullptr, &written), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"First");
  EXPECT_EQ(length, 5u);
  EXPECT_NE(written.dwHighDateTime, 0u);

  // "SecondLonger" is 12 characters: 12 does not leave room for the NUL, 13 does.
  length = 12;
  EXPECT_EQ(RegEnumKeyExW(key_, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  length = 13;
  ASSERT_EQ(RegEnumKeyExW(key_, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"SecondLonger");
  EXPECT_EQ(length, 12u);
  length = 32;
  EXPECT_EQ(RegEnumKeyExW(key_, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryEnum, ValuesWithNameAndDataBuffers) {
  WCHAR name[32];
  BYTE data[8] = {};
  DWORD length = 32, size = sizeof(data), type = 0;
  ASSERT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, length), u"LongerName");
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(data[4], 5);

  // A size query without a data buffer.
  length = 32;
  size = 0;
  EXPECT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);
  length = 32;
  EXPECT_EQ(RegEnumValueW(key_, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryEnum, TooSmallBuffersStillReportNameLengthSizeAndType) {
  struct Case {
    const char* what;
    DWORD nameRoom, dataRoom;
    bool nameCopied;
  } cases[] = {
      {"name without room for the NUL", 10, 8, false},
      {"both too small", 2, 1, false},
      {"only the data too small", 32, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WCHAR name[32] = {u'?', 0};
    BYTE data[8] = {};
    DWORD length = c.nameRoom, size = c.dataRoom, type = 0;
    EXPECT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(length, 10u);  // "LongerName", NUL not counted
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(std::u16string(name), c.nameCopied ? u"LongerName" : u"?");
    EXPECT_EQ(data[0], 0) << "no data is copied into a buffer that is too small";
    // What was reported is enough for the next call.
    length += 1;
    ASSERT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(data[4], 5);
  }
}

TEST(RegistryEnumOrder, SubKeysAreListedSortedByUpperCasedNameValuesInWriteOrder) {
  for (const char16_t* name : {u"zeta", u"Beta", u"_under", u"alpha", u"ALPHA2", u"\u00C4pfel", u"a"})
    reg::CreateKey(std::u16string(u"HKCU\\Order\\") + name);
  for (const char16_t* name : {u"b", u"A", u"c"}) reg::SetDword(u"HKCU\\Order", name, 1);
  reg::SetDword(u"HKCU\\Order", u"B", 2);  // rewriting keeps the place
  HKEY key = Open(HKEY_CURRENT_USER, u"Order");
  ASSERT_NE(key, nullptr);
  auto list = [&](auto enumerate) {
    std::vector<std::u16string> names;
    WCHAR name[32];
    for (DWORD i = 0;; ++i) {
      DWORD length = 32;
      if (enumerate(i, name, &length) != ERROR_SUCCESS) break;
      names.emplace_back(name, length);
    }
    return names;
  };
  // Upper-cased, '_' (0x5F) sorts after 'Z' and before the Latin-1 letters;
  // a name sorts before any longer name it starts.
  auto subKey = [&](DWORD i, WCHAR* n, DWORD* l) {
    return RegEnumKeyExW(key, i, n, l, nullptr, nullptr, nullptr, nullptr);
  };
  auto value = [&](DWORD i, WCHAR* n, DWORD* l) {
    return RegEnumValueW(key, i, n, l, nullptr, nullptr, nullptr, nullptr);
  };
  EXPECT_EQ(list(subKey),
            (std::vector<std::u16string>{u"a", u"alpha", u"ALPHA2", u"Beta", u"zeta", u"_under", u"\u00C4pfel"}));
  EXPECT_EQ(list(value),
            (std::vector<std::u16string>{u"b", u"A", u"c"}));
  // A key created through the API takes its sorted place too.
  HKEY made = Create(key, u"Middle");
  RegCloseKey(made);
  WCHAR name[32];
  DWORD length = 32;
  ASSERT_EQ(RegEnumKeyExW(key, 4, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Middle");
  RegCloseKey(key);
}

TEST_F(RegistryEnum, QueryInfoSummarisesTheKey) {
  DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName,
                             &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 2u);
  EXPECT_EQ(maxSubKey, 12u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxName, 10u);
  EXPECT_EQ(maxData, 5u);
}

TEST_F(RegistryEnum, DeletingDuringEnumerationShiftsIndexes) {
  ASSERT_EQ(RegDeleteKeyW(key_, u"First"), ERROR_SUCCESS);
  WCHAR name[32];
  DWORD length = 32;
  ASSERT_EQ(RegEnumKeyExW(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"SecondLonger");
}

}  // namespace

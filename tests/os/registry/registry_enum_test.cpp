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

TEST_F(RegistryEnum, SubKeysInCreationOrderWithCountsInCharacters) {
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

  length = 10;  // no room for the NUL
  EXPECT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  length = 32;
  size = 4;
  EXPECT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);
  // A size query without a data buffer.
  length = 32;
  size = 0;
  EXPECT_EQ(RegEnumValueW(key_, 1, name, &length, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);
  length = 32;
  EXPECT_EQ(RegEnumValueW(key_, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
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

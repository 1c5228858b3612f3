#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "control/RegistrySettings.h"
#include "emu/machine.h"
#include "emu/registry.h"
#include "registry_bytes.h"

namespace {

using registry_bytes::Bytes;
using registry_bytes::Dword;
using registry_bytes::Text;

constexpr WCHAR kData[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr WCHAR kInstallInfo[] = u"SOFTWARE\\Tavrin\\ZOLTV\\InstallInfo";
constexpr WCHAR kNls[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\NLS";


struct Value {
  DWORD type;
  Bytes data;
};

void Put(HKEY root, LPCWSTR subKey, LPCWSTR name, const Value& value, REGSAM view = 0) {
  ASSERT_TRUE(registry_bytes::Prime(root, subKey, name, value.type, value.data, view));
}
void PutMachine(LPCWSTR subKey, LPCWSTR name, const Value& value) {
  Put(HKEY_LOCAL_MACHINE, subKey, name, value, KEY_WOW64_32KEY);
}
void MakeKey(HKEY root, LPCWSTR subKey, REGSAM view = 0) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_WRITE | view, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegCloseKey(key);
}

std::optional<Value> Get(HKEY root, LPCWSTR subKey, LPCWSTR name, REGSAM view = 0) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return std::nullopt;
  Value v{0, Bytes(1024)};
  DWORD size = static_cast<DWORD>(v.data.size());
  const LONG rc = RegQueryValueExW(key, name, nullptr, &v.type, v.data.data(), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  v.data.resize(size);
  return v;
}
bool KeyExists(HKEY root, LPCWSTR subKey, REGSAM view = 0) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

struct DwordCase {
  const char* name;
  std::optional<Value> user;     // in HKCU Data; nullopt: no per-user key at all
  std::optional<Value> machine;  // in HKLM Data (32-bit view)
  DWORD expected;
};

class DwordReader : public testing::TestWithParam<DwordCase> {};

TEST_P(DwordReader, FallsBackFromUserToMachineToDefault) {
  const auto& c = GetParam();
  if (c.user) {
    if (c.user->type == REG_NONE) {
      MakeKey(HKEY_CURRENT_USER, kData);
    } else {
      Put(HKEY_CURRENT_USER, kData, u"Level", *c.user);
    }
  }
  if (c.machine) PutMachine(kData, u"Level", *c.machine);
  EXPECT_EQ(ReadUserOrMachineDword(kData, u"Level", 777), c.expected);
  EXPECT_EQ(ReadDataDword(u"Level", 777), c.expected);
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

// REG_NONE as the user value stands for "the per-user key exists but lacks the value".
INSTANTIATE_TEST_SUITE_P(
    Cases, DwordReader,
    testing::Values(DwordCase{"UserHidesMachine", Value{REG_DWORD, Dword(5)}, Value{REG_DWORD, Dword(9)}, 5},
                    DwordCase{"UserKeyWithoutValue", Value{REG_NONE, {}}, Value{REG_DWORD, Dword(9)}, 9},
                    DwordCase{"NeitherHive", std::nullopt, std::nullopt, 777},
                    DwordCase{"TextOneReadsAs49", Value{REG_SZ, Text(u"1")}, std::nullopt, 49},
                    DwordCase{"TextTenIsUnreadable", Value{REG_SZ, Text(u"10")}, Value{REG_DWORD, Dword(9)}, 9},
                    DwordCase{"LongBinaryIsUnreadable", Value{REG_BINARY, Bytes(8, 1)}, std::nullopt, 777},
                    DwordCase{"ShortValueReadsItsBytes", Value{REG_BINARY, Bytes{0x34, 0x12}}, std::nullopt, 0x1234},
                    DwordCase{"MachineOnly", std::nullopt, Value{REG_DWORD, Dword(0)}, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(DwordReaderView, MachineValueComesFromThe32BitView) {
  Put(HKEY_LOCAL_MACHINE, kData, u"Level", Value{REG_DWORD, Dword(64)}, KEY_WOW64_64KEY);
  EXPECT_EQ(ReadDataDword(u"Level", 1), 1u);
  PutMachine(kData, u"Level", Value{REG_DWORD, Dword(32)});
  EXPECT_EQ(ReadDataDword(u"Level", 1), 32u);
}

struct StringCase {
  const char* name;
  std::optional<Value> user;
  std::optional<Value> machine;
  std::u16string expected;
};

class StringReader : public testing::TestWithParam<StringCase> {};

TEST_P(StringReader, FallsBackFromUserToMachineToDefault) {
  const auto& c = GetParam();
  if (c.user) Put(HKEY_CURRENT_USER, kData, u"Name", *c.user);
  if (c.machine) PutMachine(kData, u"Name", *c.machine);
  const CString value = ReadUserOrMachineString(kData, u"Name", u"fallback");
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(value)), c.expected);
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StringReader,
    testing::Values(
        StringCase{"UserHidesMachine", Value{REG_SZ, Text(u"user")}, Value{REG_SZ, Text(u"machine")}, u"user"},
        StringCase{"UserEmptyStringIsTaken", Value{REG_SZ, Text(u"")}, Value{REG_SZ, Text(u"machine")}, u""},
        StringCase{"UserZeroBytesCountsAsAbsent", Value{REG_SZ, {}}, Value{REG_SZ, Text(u"machine")}, u"machine"},
        StringCase{"NeitherHive", std::nullopt, std::nullopt, u"fallback"},
        StringCase{"TextEndsAtFirstNul", Value{REG_SZ, Text(std::u16string(u"ab\0cd", 5))}, std::nullopt, u"ab"},
        StringCase{"UnterminatedTextEndsWithItsData", Value{REG_SZ, Text(u"abc", false)}, std::nullopt, u"abc"},
        StringCase{"OddByteCount", Value{REG_BINARY, Bytes{'x', 0, 'y'}}, std::nullopt, u"xy"},
        StringCase{"DwordReadAsText", Value{REG_DWORD, Dword(0x00420041)}, std::nullopt, u"AB"}),
    [](const auto& tc) { return std::string(tc.param.name); });

class Writers : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u); }
  static constexpr DWORD kId = 0x1234ABCD;
  void InstallId() { PutMachine(kInstallInfo, u"FirstInstID", Value{REG_DWORD, Dword(kId)}); }
  static std::optional<DWORD> Stamp(LPCWSTR subKey) {
    auto v = Get(HKEY_CURRENT_USER, subKey, u"FirstInstID");
    if (!v) return std::nullopt;
    EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD));
    DWORD id = 0;
    std::memcpy(&id, v->data.data(), 4);
    return id;
  }
};

constexpr WCHAR kBatterySub[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data\\Battery";

TEST_F(Writers, NewUserSubkeyAndDataAreCreatedAndBothStamped) {
  InstallId();
  ASSERT_TRUE(WriteUserDword(kBatterySub, u"Mode", 3));
  auto v = Get(HKEY_CURRENT_USER, kBatterySub, u"Mode");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(v->data, Dword(3));
  EXPECT_EQ(Stamp(kBatterySub), kId);
  EXPECT_EQ(Stamp(kData), kId);
  EXPECT_FALSE(Get(HKEY_LOCAL_MACHINE, kBatterySub, u"Mode", KEY_WOW64_32KEY));
  EXPECT_FALSE(Get(HKEY_LOCAL_MACHINE, kBatterySub, u"Mode", KEY_WOW64_64KEY));
}

TEST_F(Writers, WithoutInstallInfoTheWriteSucceedsUnstamped) {
  ASSERT_TRUE(WriteUserString(kBatterySub, u"Name", u"abc", 8));
  auto v = Get(HKEY_CURRENT_USER, kBatterySub, u"Name");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(v->data, Text(u"abc"));
  EXPECT_FALSE(Stamp(kBatterySub));
  EXPECT_FALSE(Stamp(kData));
}

TEST_F(Writers, StringKeepsTheCallersByteCount) {
  // Four bytes of the text are written; the registry itself terminates them.
  ASSERT_TRUE(WriteUserString(kBatterySub, u"Name", u"abcdef", 4));
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kBatterySub, u"Name")->data, Text(u"ab"));
}

TEST_F(Writers, SecondWriteIntoAnExistingKeyStampsNothing) {
  ASSERT_TRUE(WriteDataDword(u"First", 1));
  InstallId();
  ASSERT_TRUE(WriteDataDword(u"Second", 2));
  EXPECT_FALSE(Stamp(kData));
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kData, u"Second")->data, Dword(2));
}

TEST_F(Writers, DataWriterStampsOnlyData) {
  InstallId();
  ASSERT_TRUE(WriteDataDword(u"First", 1));
  EXPECT_EQ(Stamp(kData), kId);
}

TEST_F(Writers, UserSubkeyUnderAnExistingDataStampsBoth) {
  MakeKey(HKEY_CURRENT_USER, kData);
  InstallId();
  ASSERT_TRUE(WriteUserDword(kBatterySub, u"Mode", 3));
  EXPECT_EQ(Stamp(kBatterySub), kId);
  EXPECT_EQ(Stamp(kData), kId);
}

TEST_F(Writers, StampOverwritesAndNeedsTheMachineValue) {
  EXPECT_FALSE(CopyFirstInstID(kData));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kData));
  Put(HKEY_CURRENT_USER, kData, u"FirstInstID", Value{REG_SZ, Text(u"old")});
  InstallId();
  EXPECT_TRUE(CopyFirstInstID(kData));
  EXPECT_EQ(Stamp(kData), kId);
}

TEST_F(Writers, StampReadsInstallInfoFromThe32BitViewOnly) {
  Put(HKEY_LOCAL_MACHINE, kInstallInfo, u"FirstInstID", Value{REG_DWORD, Dword(kId)}, KEY_WOW64_64KEY);
  EXPECT_FALSE(CopyFirstInstID(kData));
}

struct NlsCase {
  const char* name;
  Value value;
  bool on;
};

class NlsSwitches : public testing::TestWithParam<NlsCase> {};

TEST_P(NlsSwitches, OnExactlyForTheTextOne) {
  const auto& c = GetParam();
  struct Switch {
    LPCWSTR valueName;
    BOOL (*read)();
  };
  for (const Switch s : {Switch{nullptr, IsNLS}, Switch{u"NLSEnergyGfx", IsNLSEnergyGfx},
                         Switch{u"NLSAirplane", IsNLSAirplane}}) {
    emu::ResetMachine();
    PutMachine(kNls, s.valueName, c.value);
    EXPECT_EQ(s.read() != FALSE, c.on) << (s.valueName ? ToUtf8(s.valueName) : "(default)");
    // The other switches stay off.
    int on = (IsNLS() ? 1 : 0) + (IsNLSEnergyGfx() ? 1 : 0) + (IsNLSAirplane() ? 1 : 0);
    EXPECT_EQ(on, c.on ? 1 : 0);
    EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NlsSwitches,
                         testing::Values(NlsCase{"One", Value{REG_SZ, Text(u"1")}, true},
                                         NlsCase{"ZeroOne", Value{REG_SZ, Text(u"01")}, false},
                                         NlsCase{"OneBlank", Value{REG_SZ, Text(u"1 ")}, false},
                                         NlsCase{"Zero", Value{REG_SZ, Text(u"0")}, false},
                                         NlsCase{"DwordOne", Value{REG_DWORD, Dword(1)}, false},
                                         NlsCase{"UnterminatedOne", Value{REG_SZ, Text(u"1", false)}, true},
                                         NlsCase{"TooLong", Value{REG_SZ, Text(u"1" + std::u16string(200, u'\0'))},
                                                 false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(NlsSwitchPlaces, PerUserAndNativeViewValuesHaveNoEffect) {
  Put(HKEY_CURRENT_USER, kNls, nullptr, Value{REG_SZ, Text(u"1")});
  Put(HKEY_LOCAL_MACHINE, kNls, nullptr, Value{REG_SZ, Text(u"1")}, KEY_WOW64_64KEY);
  EXPECT_FALSE(IsNLS());
}

struct ViewCase {
  const char* name;
  HKEY root;
  LPCWSTR path;
  REGSAM keyView;  // where the key exists
  bool opens;
};

class ProductKeyView : public testing::TestWithParam<ViewCase> {};

TEST_P(ProductKeyView, ThirtyTwoBitViewForProductPathsOnly) {
  const auto& c = GetParam();
  MakeKey(c.root, c.path, c.keyView);
  HKEY key = nullptr;
  const LONG rc = RegOpenProductKey(c.root, c.path, 0x1234, KEY_READ, &key);
  EXPECT_EQ(rc == ERROR_SUCCESS, c.opens) << rc;
  if (rc == ERROR_SUCCESS) RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProductKeyView,
    testing::Values(
        ViewCase{"SetupIn32BitView", HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV\\Setup", KEY_WOW64_32KEY, true},
        ViewCase{"SetupOnlyInNativeView", HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV\\Setup", KEY_WOW64_64KEY,
                 false},
        ViewCase{"PolicyInNativeView", HKEY_LOCAL_MACHINE, u"SOFTWARE\\Policies\\Tavrin\\ZOLTE\\General",
                 KEY_WOW64_64KEY, true},
        ViewCase{"PolicyOnlyIn32BitView", HKEY_LOCAL_MACHINE, u"SOFTWARE\\Policies\\Tavrin\\ZOLTE\\General",
                 KEY_WOW64_32KEY, false},
        ViewCase{"OtherCaseIsNative", HKEY_LOCAL_MACHINE, u"SOFTWARE\\tavrin\\ZOLTV\\Setup", KEY_WOW64_64KEY, true},
        ViewCase{"ProductKeyItselfIn32BitView", HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV", KEY_WOW64_32KEY,
                 true},
        ViewCase{"PrefixIsNative", HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLT", KEY_WOW64_64KEY, true},
        ViewCase{"UserHiveUntouched", HKEY_CURRENT_USER, u"SOFTWARE\\Tavrin\\ZOLTV\\Data", 0, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ProductKeyCreate, AlwaysUnderMachineIn32BitViewWithoutDisposition) {
  HKEY key = nullptr;
  DWORD disposition = 99;
  ASSERT_EQ(RegCreateProductKey(HKEY_CURRENT_USER, u"SOFTWARE\\Tavrin\\ZOLTV\\Setup", 7, nullptr,
                                REG_OPTION_VOLATILE, KEY_READ, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, 99u);
  // Opened for writing although the caller asked only to read.
  EXPECT_EQ(RegSetValueExW(key, u"V", 0, REG_DWORD, Dword(1).data(), 4), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(Get(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV\\Setup", u"V", KEY_WOW64_32KEY));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tavrin\\ZOLTV\\Setup", KEY_WOW64_64KEY));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"SOFTWARE\\Tavrin\\ZOLTV\\Setup"));
}

}  // namespace

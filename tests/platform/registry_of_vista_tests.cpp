#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "emu/power.h"
#include "emu/registry.h"
#include "guid_printing.h"
#include "platform/CRegistryOfVista.h"
#include "platform/GuidTextAndMarkers.h"

namespace {

constexpr char16_t kPathKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path";
constexpr char16_t kMirror[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\PowerSchemes";
constexpr char16_t kSchemeA[] = u"11111111-2222-3333-4444-555555555555";
constexpr char16_t kSchemeB[] = u"22222222-2222-3333-4444-555555555555";
constexpr char16_t kSchemeC[] = u"33333333-2222-3333-4444-555555555555";

std::u16string Str(const CString& s) { return std::u16string(s.GetString()); }
std::u16string MirrorKey(std::u16string_view name) { return std::u16string(kMirror) + u"\\" + std::u16string(name); }

std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
  return {bytes, bytes + text.size() * sizeof(char16_t)};
}

CRegistryOfVista& Registry() { return CRegistryOfVista::GetInstance(); }

// Mirror subkeys, and the OS scheme keys they stand for.
class SchemeMirror : public testing::Test {
 protected:
  static void Mirror(std::u16string_view name, std::optional<DWORD> index, bool osHasIt) {
    ASSERT_TRUE(emu::registry::CreateKey(MirrorKey(name)));
    if (index) emu::registry::SetDword(MirrorKey(name), u"SchemeID", *index);
    if (osHasIt) {
      ASSERT_TRUE(emu::power::AddScheme(name, u"Scheme", u"A scheme"));
    }
  }
  static std::vector<std::u16string> Listed() {
    CGuidArray schemes;
    Registry().EnumSchemes(schemes);
    std::vector<std::u16string> texts;
    for (INT_PTR i = 0; i < schemes.GetSize(); ++i) texts.push_back(Str(schemes.GetAt(i)->ToString()));
    return texts;
  }
};

struct PathCase {
  const char* what;
  std::optional<emu::registry::RawValue> value;  // none: the key is missing
  std::u16string expected;
};

class InstallPath : public testing::TestWithParam<PathCase> {};

TEST_P(InstallPath, IsTheDefaultValueAsStored) {
  const auto& c = GetParam();
  if (c.value) {
    ASSERT_TRUE(emu::registry::SetValue(kPathKey, u"", c.value->type, c.value->data));
  }
  EXPECT_EQ(Str(Registry().GetInstallPath()), c.expected) << c.what;
}

std::vector<BYTE> Terminated(std::u16string_view text) {
  auto bytes = Utf16Bytes(text);
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InstallPath,
    testing::Values(
        PathCase{"key missing", std::nullopt, u""},
        PathCase{"REG_SZ", emu::registry::RawValue{REG_SZ, Terminated(u"C:\\Program Files\\Tavrin")},
                 u"C:\\Program Files\\Tavrin"},
        PathCase{"REG_EXPAND_SZ is not expanded",
                 emu::registry::RawValue{REG_EXPAND_SZ, Terminated(u"%ProgramFiles%\\Tavrin")},
                 u"%ProgramFiles%\\Tavrin"},
        PathCase{"up to the first NUL", emu::registry::RawValue{REG_SZ, Terminated(std::u16string(u"C:\\A\0B", 6))},
                 u"C:\\A"},
        PathCase{"without a terminator", emu::registry::RawValue{REG_SZ, Utf16Bytes(u"C:\\Tavrin")}, u"C:\\Tavrin"},
        PathCase{"REG_DWORD is no text", emu::registry::RawValue{REG_DWORD, {0x43, 0, 0, 0}}, u""},
        PathCase{"260 characters without terminator fill the buffer",
                 emu::registry::RawValue{REG_SZ, Utf16Bytes(std::u16string(260, u'x'))},
                 std::u16string(260, u'x')},
        PathCase{"longer than the buffer is a failed read",
                 emu::registry::RawValue{REG_SZ, Terminated(std::u16string(300, u'x'))}, u""}));

TEST(InstallPathView, IsReadInThe32BitView) {
  emu::registry::SetString(u"HKLM\\SOFTWARE\\Tavrin\\ZOLTV\\Path", u"", u"C:\\Native");
  EXPECT_EQ(Str(Registry().GetInstallPath()), u"");
}

struct SchemeIdCase {
  const char* what;
  bool subkey;
  std::optional<emu::registry::RawValue> value;
  DWORD expected;
};

class SchemeId : public testing::TestWithParam<SchemeIdCase> {};

TEST_P(SchemeId, CountsOnlyAReadableDword) {
  const auto& c = GetParam();
  if (c.subkey) emu::registry::CreateKey(MirrorKey(kSchemeA));
  if (c.value) emu::registry::SetValue(MirrorKey(kSchemeA), u"SchemeID", c.value->type, c.value->data);
  EXPECT_EQ(Registry().ReadSchemeID(StringToGuid(kSchemeA)), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchemeId,
    testing::Values(SchemeIdCase{"no subkey", false, std::nullopt, 0xFFFFFFFF},
                    SchemeIdCase{"no value", true, std::nullopt, 0xFFFFFFFF},
                    SchemeIdCase{"REG_DWORD", true, emu::registry::RawValue{REG_DWORD, {12, 0, 0, 0}}, 12},
                    SchemeIdCase{"REG_DWORD of all bits", true,
                                 emu::registry::RawValue{REG_DWORD, {0xFE, 0xFF, 0xFF, 0xFF}}, 0xFFFFFFFE},
                    SchemeIdCase{"REG_BINARY of four bytes", true,
                                 emu::registry::RawValue{REG_BINARY, {12, 0, 0, 0}}, 0xFFFFFFFF},
                    SchemeIdCase{"REG_SZ", true, emu::registry::RawValue{REG_SZ, {u'1', 0, u'2', 0, 0, 0}},
                                 0xFFFFFFFF},
                    SchemeIdCase{"too long for a DWORD", true,
                                 emu::registry::RawValue{REG_DWORD, {12, 0, 0, 0, 0, 0, 0, 0}}, 0xFFFFFFFF}));

TEST_F(SchemeMirror, WriteSchemeIdCreatesTheMissingPathWithAnInheritableHandle) {
  ASSERT_TRUE(Registry().WriteSchemeID(StringToGuid(kSchemeA), 14));
  EXPECT_EQ(emu::registry::GetValue(MirrorKey(kSchemeA), u"SchemeID"),
            (emu::registry::RawValue{REG_DWORD, {14, 0, 0, 0}}));
  const auto attributes = emu::registry::CreationAttributes(MirrorKey(kSchemeA));
  ASSERT_TRUE(attributes.has_value());
  EXPECT_TRUE(attributes->passed);
  EXPECT_TRUE(attributes->inheritHandle);
  EXPECT_FALSE(emu::registry::KeyExists(u"HKLM\\SOFTWARE\\Tavrin\\ZOLTV\\PowerSchemes")) << "not the native view";

  ASSERT_TRUE(Registry().WriteSchemeID(StringToGuid(kSchemeA), 15));
  EXPECT_EQ(Registry().ReadSchemeID(StringToGuid(kSchemeA)), 15u);
}

TEST_F(SchemeMirror, WriteSchemeIdFailsWhenTheKeyCannotBeCreated) {
  emu::registry::FailKey(MirrorKey(kSchemeA), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(Registry().WriteSchemeID(StringToGuid(kSchemeA), 14));
}

TEST_F(SchemeMirror, OSSchemesAreTheOnesInTheSystemStore) {
  emu::power::InstallDefaultSchemes();
  EXPECT_TRUE(Registry().IsOSScheme(StringToGuid(u"381B4222-F694-41F0-9685-FF5BB260DF2E")));
  EXPECT_FALSE(Registry().IsOSScheme(StringToGuid(kSchemeA)));
  emu::power::RemoveScheme(u"381B4222-F694-41F0-9685-FF5BB260DF2E");
  EXPECT_FALSE(Registry().IsOSScheme(StringToGuid(u"381B4222-F694-41F0-9685-FF5BB260DF2E")));
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

TEST_F(SchemeMirror, DeleteSchemeKeyRemovesTheMirrorSubkeyOnly) {
  Mirror(kSchemeA, 10, true);
  EXPECT_TRUE(Registry().DeleteSchemeKey(StringToGuid(kSchemeA)));
  EXPECT_FALSE(emu::registry::KeyExists(MirrorKey(kSchemeA)));
  EXPECT_TRUE(Registry().IsOSScheme(StringToGuid(kSchemeA)));
  EXPECT_FALSE(Registry().DeleteSchemeKey(StringToGuid(kSchemeA))) << "a second deletion finds nothing";
}

TEST_F(SchemeMirror, EnumerationDeletesStaleSubkeysAndListsTheRestInRegistryOrder) {
  Mirror(kSchemeA, 10, true);
  Mirror(kSchemeB, 11, false);
  Mirror(kSchemeC, 12, false);
  Mirror(u"44444444-2222-3333-4444-555555555555", 13, true);
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{kSchemeA, u"44444444-2222-3333-4444-555555555555"}));
  EXPECT_FALSE(emu::registry::KeyExists(MirrorKey(kSchemeB)));
  EXPECT_FALSE(emu::registry::KeyExists(MirrorKey(kSchemeC))) << "the stale key after a deleted one is seen too";
  EXPECT_TRUE(emu::registry::KeyExists(MirrorKey(kSchemeA)));
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

TEST_F(SchemeMirror, EnumerationKeepsASchemeWhoseSystemKeyFailsToOpenForAnotherReason) {
  Mirror(kSchemeA, 10, true);
  emu::registry::SetString(MirrorKey(kSchemeA), u"Brightness", u"70");
  emu::registry::FailKey(std::u16string(emu::power::kPowerSchemesKey) + u"\\" + kSchemeA, ERROR_ACCESS_DENIED);
  ASSERT_FALSE(Registry().IsOSScheme(StringToGuid(kSchemeA)));
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{kSchemeA}));
  EXPECT_TRUE(emu::registry::GetValue(MirrorKey(kSchemeA), u"Brightness").has_value());
}

TEST_F(SchemeMirror, ASubkeyThatIsNoGuidIsNeitherListedNorDeleted) {
  Mirror(u"Leftover", 10, false);
  Mirror(kSchemeA, 11, true);
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{kSchemeA}));
  EXPECT_TRUE(emu::registry::KeyExists(MirrorKey(u"Leftover")));
}

TEST_F(SchemeMirror, EnumerationWithoutTheMirrorLeavesTheArrayAsItWas) {
  CGuidArray schemes;
  schemes.Add(new CGuid(NoGuid()));
  Registry().EnumSchemes(schemes);
  ASSERT_EQ(schemes.GetSize(), 1);
  EXPECT_EQ(*schemes.GetAt(0), NoGuid());
}

}  // namespace

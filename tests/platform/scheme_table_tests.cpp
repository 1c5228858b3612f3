#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "emu/power.h"
#include "emu/registry.h"
#include "guid_printing.h"
#include "platform/CPowerSchemeTable.h"
#include "platform/CRegistryOfVista.h"
#include "platform/GuidTextAndMarkers.h"

namespace {

constexpr char16_t kMirror[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\PowerSchemes";
constexpr char16_t kBalanced[] = u"381B4222-F694-41F0-9685-FF5BB260DF2E";
constexpr char16_t kSaver[] = u"A1841308-3541-4FAB-BC81-F71556F20B4A";
constexpr char16_t kHigh[] = u"8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C";
constexpr DWORD kNone = 0xFFFFFFFF;

std::u16string MirrorKey(std::u16string_view name) { return std::u16string(kMirror) + u"\\" + std::u16string(name); }
CPowerSchemeTable& Table() { return CPowerSchemeTable::GetInstance(); }

// The default schemes, mirrored at 10, 11 and 12.
class SchemeTable : public testing::Test {
 protected:
  void SetUp() override {
    emu::power::InstallDefaultSchemes();
    Mirror(kBalanced, 10);
    Mirror(kSaver, 11);
    Mirror(kHigh, 12);
  }
  static void Mirror(std::u16string_view name, std::optional<DWORD> index) {
    emu::registry::CreateKey(MirrorKey(name));
    if (index) emu::registry::SetDword(MirrorKey(name), u"SchemeID", *index);
  }
};

TEST_F(SchemeTable, MapsIndexesAndGuidsBothWays) {
  const std::pair<DWORD, const char16_t*> cases[] = {{10, kBalanced}, {11, kSaver}, {12, kHigh}};
  for (const auto& [index, text] : cases) {
    EXPECT_EQ(Table().IndexToGuid(index), StringToGuid(text));
    EXPECT_EQ(Table().GuidToIndex(StringToGuid(text)), index);
  }
  EXPECT_EQ(Table().IndexToGuid(13), MissingSchemeGuid());
  EXPECT_EQ(Table().IndexToGuid(0), MissingSchemeGuid());
  EXPECT_EQ(Table().GuidToIndex(NoGuid()), kNone);
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

TEST_F(SchemeTable, ASchemeTheSystemDeletedLosesItsMirrorAndItsIndex) {
  emu::power::RemoveScheme(kSaver);
  EXPECT_EQ(Table().IndexToGuid(11), MissingSchemeGuid());
  EXPECT_FALSE(emu::registry::KeyExists(MirrorKey(kSaver)));
  EXPECT_EQ(Table().GuidToIndex(StringToGuid(kSaver)), kNone);
  EXPECT_EQ(Table().IndexToGuid(12), StringToGuid(kHigh)) << "the next scheme is still mapped";
}

TEST_F(SchemeTable, ASchemeWithoutAValidIndexIsNotFound) {
  Mirror(kSaver, std::nullopt);
  emu::registry::SetString(MirrorKey(kSaver), u"SchemeID", u"11");
  EXPECT_EQ(Table().GuidToIndex(StringToGuid(kSaver)), kNone);
  EXPECT_EQ(Table().IndexToGuid(11), MissingSchemeGuid());
  EXPECT_EQ(Table().IndexToGuid(kNone), MissingSchemeGuid()) << "no index names no scheme";
  EXPECT_TRUE(emu::registry::KeyExists(MirrorKey(kSaver))) << "the scheme itself is kept";
}

TEST_F(SchemeTable, OfTwoSchemesWithOneIndexTheLaterEnumeratedWins) {
  // High performance ("8C5E...") was mirrored after power saver ("A184..."),
  // but the registry lists subkeys sorted by name, so power saver comes later
  // and keeps index 11.
  Mirror(kHigh, 11);
  EXPECT_EQ(Table().IndexToGuid(11), StringToGuid(kSaver));
  EXPECT_EQ(Table().GuidToIndex(StringToGuid(kSaver)), 11u);
  EXPECT_EQ(Table().GuidToIndex(StringToGuid(kHigh)), kNone);
}

TEST_F(SchemeTable, WithoutTheMirrorNoIndexHasAScheme) {
  emu::registry::DeleteKeyTree(kMirror);
  for (DWORD index : {0u, 10u, 11u, 12u, kNone}) EXPECT_EQ(Table().IndexToGuid(index), MissingSchemeGuid());
  EXPECT_TRUE(CRegistryOfVista::GetInstance().WriteSchemeID(StringToGuid(kBalanced), 10));
  EXPECT_EQ(Table().IndexToGuid(10), StringToGuid(kBalanced));
}

TEST_F(SchemeTable, BuildMapStartsFromAnEmptyMap) {
  CSchemeIndexMap map;
  map.SetAt(99, NoGuid());
  Table().BuildMap(map);
  CGuid found;
  EXPECT_FALSE(map.Lookup(99, found));
  EXPECT_EQ(map.GetCount(), 3);
}

TEST_F(SchemeTable, ASchemeWhoseSystemKeyCannotBeReadKeepsItsIndex) {
  emu::registry::FailKey(std::u16string(emu::power::kPowerSchemesKey) + u"\\" + std::u16string(emu::power::kPowerSaverScheme),
                         ERROR_ACCESS_DENIED);
  ASSERT_FALSE(CRegistryOfVista::GetInstance().IsOSScheme(StringToGuid(kSaver)));
  EXPECT_EQ(Table().IndexToGuid(11), StringToGuid(kSaver));
  EXPECT_TRUE(emu::registry::KeyExists(MirrorKey(kSaver)));
}

}  // namespace

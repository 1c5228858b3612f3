/*
 * Checks how GUIDs turn into text and back: StringFromGUID2 writes the braced form,
 * CLSIDFromString reads it, and UuidFromStringW reads the same text without braces. Expected
 * values come from one constant or from fresh CoCreateGuid results. Before a parse that should
 * fail, the output holds a non-zero GUID, so a parser that returns an error without clearing it is
 * caught. The last tests look at the fixed bits of generated GUIDs and at the hashing and ordering
 * that let a GUID be a key in standard containers.
 */
#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "windows.h"

namespace {

constexpr GUID kSample{0x75DD0F71, 0xA0B4, 0x4685, {0xBF, 0xE5, 0x84, 0xBA, 0xFA, 0xC8, 0x82, 0x45}};

TEST(GuidText, WritesBracedUpperCaseAndNeeds39Units) {
  // The text takes 32 hex digits, 4 dashes and 2 braces, 38 units in all, and the NUL makes 39.
  WCHAR text[39];
  EXPECT_EQ(StringFromGUID2(kSample, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{75DD0F71-A0B4-4685-BFE5-84BAFAC88245}");

  // One unit short: the 38 characters would fit but not the NUL. The call must answer 0 and leave
  // the first unit alone instead of cutting the text.
  WCHAR shortBuffer[38] = {u'x'};
  EXPECT_EQ(StringFromGUID2(kSample, shortBuffer, 38), 0);
  EXPECT_EQ(shortBuffer[0], u'x');
}

TEST(GuidText, RoundTripsThroughBothParsers) {
  WCHAR text[39];
  GUID g;
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    StringFromGUID2(g, text, 39);
    CLSID parsed;
    ASSERT_EQ(CLSIDFromString(text, &parsed), S_OK);
    EXPECT_EQ(parsed, g);
    text[37] = 0;  // drop the closing brace: the unbraced form starts at text + 1
    UUID uuid;
    ASSERT_EQ(UuidFromStringW(text + 1, &uuid), ERROR_SUCCESS);
    EXPECT_EQ(uuid, g);
  }
}

TEST(GuidText, ParsesHexInEitherCase) {
  CLSID g;
  ASSERT_EQ(CLSIDFromString(u"{75dd0f71-a0b4-4685-bfe5-84bafac88245}", &g), S_OK);
  EXPECT_EQ(g, kSample);
  ASSERT_EQ(UuidFromStringW(u"75dD0F71-A0b4-4685-BfE5-84BAFAC88245", &g), ERROR_SUCCESS);
  EXPECT_EQ(g, kSample);
}

TEST(GuidText, RejectsMalformedTextsAndZeroesTheOutput) {
  // Each text is fed whole to the braced parser and, with its first and last
  // units dropped, to the unbraced one: both must reject it.
  const char16_t* cases[] = {
      u"{75DD0F71-A0B4-4685-BFE5-84BAFAC8824}",        // short last group
      u"{75DD0F71-A0B4-4685-BFE5-84BAFAC882456}",      // long last group
      u"{75DD0F71A0B4-4685-BFE5-84BAFAC88245-}",       // dash misplaced
      u"{75DD0F71-A0B4-4685-BFE5_84BAFAC88245}",       // wrong separator
      u"{75DD0F7G-A0B4-4685-BFE5-84BAFAC88245}",       // not hex
      u"{75DD0F71-A0B4-4685-BFE5-84BAFAC8824 }",       // space
      u"{+5DD0F71-A0B4-4685-BFE5-84BAFAC88245}",       // sign
      u"{75DD0F71-A0B4-4685-BFE5-84BAFAC8824\u00C5}",  // a letter past F
  };
  // Apart from the two with a short or long last group, these texts have the full 38 units, so
  // checking the length alone would let them through.
  for (std::u16string text : cases) {
    SCOPED_TRACE(ToUtf8(text));
    CLSID g = kSample;
    EXPECT_EQ(CLSIDFromString(text.c_str(), &g), CO_E_CLASSSTRING);
    EXPECT_EQ(g, GUID_NULL);
    UUID u = kSample;
    std::u16string inner = text.substr(1, text.size() - 2);
    EXPECT_EQ(UuidFromStringW(inner.c_str(), &u), RPC_S_INVALID_STRING_UUID);
    EXPECT_EQ(u, GUID_NULL);
  }
  // Braces only where each form wants them.
  const char16_t* bracedOnly[] = {u"", u"75DD0F71-A0B4-4685-BFE5-84BAFAC88245",
                                  u"{75DD0F71-A0B4-4685-BFE5-84BAFAC88245", u"{75DD0F71-A0B4-4685-BFE5-84BAFAC88245}x",
                                  u"(75DD0F71-A0B4-4685-BFE5-84BAFAC88245)"};
  // The text ending in x holds a complete braced GUID, so the parser must also check that nothing
  // follows the closing brace.
  for (auto text : bracedOnly) {
    CLSID g = kSample;
    EXPECT_EQ(CLSIDFromString(text, &g), CO_E_CLASSSTRING) << ToUtf8(text);
    EXPECT_EQ(g, GUID_NULL);
  }
  const char16_t* unbracedOnly[] = {u"", u"{75DD0F71-A0B4-4685-BFE5-84BAFAC88245}",
                                    u"75DD0F71-A0B4-4685-BFE5-84BAFAC88245 "};
  for (auto text : unbracedOnly) {
    UUID u = kSample;
    EXPECT_EQ(UuidFromStringW(text, &u), RPC_S_INVALID_STRING_UUID) << ToUtf8(text);
    EXPECT_EQ(u, GUID_NULL);
  }
}

TEST(GuidText, NullArguments) {
  CLSID g = kSample;
  EXPECT_EQ(CLSIDFromString(nullptr, &g), CO_E_CLASSSTRING);
  EXPECT_EQ(g, GUID_NULL);
  EXPECT_EQ(CLSIDFromString(u"{75DD0F71-A0B4-4685-BFE5-84BAFAC88245}", nullptr), E_INVALIDARG);
  UUID u = kSample;
  // Unlike CLSIDFromString, a null text is a success here and means the nil UUID.
  EXPECT_EQ(UuidFromStringW(nullptr, &u), ERROR_SUCCESS);
  EXPECT_EQ(u, GUID_NULL);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(GuidCreate, IsVersion4WithTheStandardVariantAndUnique) {
  std::unordered_set<GUID> seen;
  for (int i = 0; i < 200; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    // The top four bits of Data3 are the version, the first digit of the third group.
    EXPECT_EQ(g.Data3 >> 12, 4);
    // The top two bits must be 10, so the fourth group starts with 8, 9, A or B.
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
    EXPECT_TRUE(seen.insert(g).second);
  }
}

TEST(GuidOrder, FollowsTextOrder) {
  const char16_t* texts[] = {u"{00000002-0000-0000-0000-000000000000}", u"{00000001-0000-0000-0000-000000000001}",
                             u"{00000001-0001-0000-0000-000000000000}", u"{00000001-0000-0000-0100-000000000000}",
                             u"{00000001-0000-0000-0000-000000000000}"};
  // The texts go in unsorted, and the set puts them in the order of the GUID comparison: fifth,
  // second, fourth, third, first.
  std::set<GUID> ordered;
  for (auto t : texts) {
    GUID g;
    ASSERT_EQ(CLSIDFromString(t, &g), S_OK);
    ordered.insert(g);
  }
  std::vector<std::u16string> listed;
  for (const auto& g : ordered) {
    WCHAR text[39];
    StringFromGUID2(g, text, 39);
    listed.emplace_back(text);
  }
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  // A set silently drops equivalent keys, so five entries show that the comparison told all the
  // GUIDs apart.
  EXPECT_EQ(listed.size(), 5u);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/CGuid.h"
#include "platform/CGuidArray.h"
#include "platform/GuidTextAndMarkers.h"
#include "guid_printing.h"

namespace {

std::u16string Str(const CString& s) { return std::u16string(s.GetString()); }

constexpr GUID kNoGuidValue = {0x6AA9DE1C, 0x6D8B, 0x4AB8, {0xB7, 0x22, 0x51, 0xCC, 0x25, 0x0A, 0x5C, 0x75}};
constexpr GUID kOrdered = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

struct TextCase {
  const char* what;
  const char16_t* text;
  GUID expected;
};

class GuidFromText : public testing::TestWithParam<TextCase> {};

TEST_P(GuidFromText, ParsesOrGivesTheZeroGuid) {
  const auto& c = GetParam();
  EXPECT_EQ(StringToGuid(c.text), CGuid(c.expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuidFromText,
    testing::Values(
        TextCase{"canonical", u"6AA9DE1C-6D8B-4AB8-B722-51CC250A5C75", kNoGuidValue},
        TextCase{"lower case", u"6aa9de1c-6d8b-4ab8-b722-51cc250a5c75", kNoGuidValue},
        TextCase{"braced", u"{6AA9DE1C-6D8B-4AB8-B722-51CC250A5C75}", kNoGuidValue},
        TextCase{"braced lower case", u"{6aa9de1c-6d8b-4ab8-b722-51cc250a5c75}", kNoGuidValue},
        TextCase{"braces anywhere are dropped", u"6AA9DE1C-{6D8B}-4AB8-B722-51CC250A5C75}}", kNoGuidValue},
        TextCase{"byte order of every group", u"01234567-89AB-CDEF-0123-456789ABCDEF", kOrdered},
        TextCase{"empty", u"", GUID_NULL}, TextCase{"null", nullptr, GUID_NULL},
        TextCase{"not a GUID", u"Balanced", GUID_NULL}, TextCase{"braces only", u"{}", GUID_NULL},
        TextCase{"one digit short", u"6AA9DE1C-6D8B-4AB8-B722-51CC250A5C7", GUID_NULL},
        TextCase{"one digit over", u"6AA9DE1C-6D8B-4AB8-B722-51CC250A5C750", GUID_NULL},
        TextCase{"dash moved", u"6AA9DE1C6-D8B-4AB8-B722-51CC250A5C75", GUID_NULL},
        TextCase{"not hex", u"6AA9DE1C-6D8B-4AB8-B722-51CC250A5CG5", GUID_NULL},
        TextCase{"leading blank", u" 6AA9DE1C-6D8B-4AB8-B722-51CC250A5C75", GUID_NULL}));

TEST(GuidText, IsTheUpperCaseRegistryFormWithoutBraces) {
  const std::pair<GUID, const char16_t*> cases[] = {
      {kNoGuidValue, u"6AA9DE1C-6D8B-4AB8-B722-51CC250A5C75"},
      {kOrdered, u"01234567-89AB-CDEF-0123-456789ABCDEF"},
      {GUID_NULL, u"00000000-0000-0000-0000-000000000000"},
  };
  for (const auto& [guid, text] : cases) {
    EXPECT_EQ(Str(GuidToString(guid)), text);
    EXPECT_EQ(Str(CGuid(guid).ToString()), text);
    EXPECT_EQ(StringToGuid(text), CGuid(guid)) << "the text reads back as the same GUID";
  }
}

TEST(GuidMarkers, HoldTheirValues) {
  EXPECT_EQ(Str(MissingSchemeGuid().ToString()), u"E582A8A4-BDAC-4FAD-BE3A-E488DC6475F2");
  EXPECT_EQ(Str(NoGuid().ToString()), u"6AA9DE1C-6D8B-4AB8-B722-51CC250A5C75");
  EXPECT_EQ(StringToGuid(u"{6AA9DE1C-6D8B-4AB8-B722-51CC250A5C75}"), NoGuid());
  EXPECT_NE(MissingSchemeGuid(), NoGuid());
}

TEST(CGuidValue, IsZeroByDefaultAndEqualOnlyWhenEveryByteIs) {
  EXPECT_EQ(CGuid(), CGuid(GUID_NULL));
  const CGuid base(kOrdered);
  CGuid copy(base);
  EXPECT_EQ(copy, base);
  for (size_t byte = 0; byte < sizeof(GUID); ++byte) {
    GUID changed = kOrdered;
    reinterpret_cast<BYTE*>(&changed)[byte] ^= 0x80;
    EXPECT_NE(CGuid(changed), base) << "byte " << byte;
    copy = CGuid(changed);
    EXPECT_EQ(std::memcmp(&copy.Value(), &changed, sizeof(GUID)), 0);
  }
}

// Counts its deletions, so the tests see what the array frees.
class CountedGuid : public CGuid {
 public:
  explicit CountedGuid(int& deleted) : m_deleted(deleted) {}
  ~CountedGuid() override { ++m_deleted; }

 private:
  int& m_deleted;
};

TEST(CGuidArrayOwnership, RemoveAllDeletesEveryElementAndEmpties) {
  int deleted = 0;
  CGuidArray guids;
  EXPECT_EQ(guids.Add(new CountedGuid(deleted)), 0);
  EXPECT_EQ(guids.Add(new CountedGuid(deleted)), 1);
  guids.RemoveAll();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(guids.GetSize(), 0);
  guids.Add(new CountedGuid(deleted));
  EXPECT_EQ(guids.GetSize(), 1) << "the array is usable again";
}

TEST(CGuidArrayOwnership, DestructorDeletesTheElements) {
  int deleted = 0;
  {
    CGuidArray guids;
    for (int i = 0; i < 3; ++i) guids.Add(new CountedGuid(deleted));
  }
  EXPECT_EQ(deleted, 3);
}

TEST(CGuidArrayOwnership, KeepsTheOrderOfAdding) {
  CGuidArray guids;
  guids.Add(new CGuid(kOrdered));
  guids.Add(new CGuid(kNoGuidValue));
  ASSERT_EQ(guids.GetSize(), 2);
  EXPECT_EQ(*guids.GetAt(0), CGuid(kOrdered));
  EXPECT_EQ(*guids.GetAt(1), CGuid(kNoGuidValue));
}

}  // namespace

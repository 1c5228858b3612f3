#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/registry.h"
#include "platform/ReadInstallPath.h"
#include "windows.h"

namespace {

constexpr char16_t kPathKey32[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path";
constexpr char16_t kPathKey64[] = u"HKLM\\SOFTWARE\\Tavrin\\ZOLTV\\Path";

std::u16string Read() {
  CString path(u"stale");
  ReadInstallPath(path);
  return path.ToU16String();
}

TEST(ReadInstallPath, TheDefaultValueOfTheProductKeyInThe32BitView) {
  EXPECT_EQ(Read(), u"");
  ASSERT_TRUE(emu::registry::SetString(kPathKey64, u"", u"C:\\Native"));
  EXPECT_EQ(Read(), u"");
  ASSERT_TRUE(emu::registry::SetString(kPathKey32, u"", u"C:\\Zolt"));
  EXPECT_EQ(Read(), u"C:\\Zolt");
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

TEST(ReadInstallPath, IsBoundedTo520BytesAndEndsAtTheFirstNul) {
  struct Case {
    const char* label;
    std::u16string text;
    bool terminated;
    std::u16string expected;
  };
  const std::u16string longest(259, u'a');
  const std::vector<Case> cases = {
      {"embedded NUL", std::u16string(u"C:\\A\0B", 6), true, u"C:\\A"},
      {"259 units and the NUL fill the buffer", longest, true, longest},
      {"260 units without a NUL", std::u16string(260, u'b'), false, std::u16string(260, u'b')},
      {"too long for the buffer", std::u16string(260, u'c'), true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(emu::registry::SetString(kPathKey32, u"", c.text, c.terminated));
    EXPECT_EQ(Read(), c.expected);
  }
}

}  // namespace

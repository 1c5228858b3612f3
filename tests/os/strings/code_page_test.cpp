#include <gtest/gtest.h>

#include "windows.h"

namespace {

std::u16string FromAnsi(const std::string& bytes) {
  WCHAR out[64];
  int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out, 64);
  EXPECT_GT(n, 0);
  return std::u16string(out, n > 0 ? n : 0);
}

TEST(AnsiCodePage, IsWindows1252) { EXPECT_EQ(GetACP(), 1252u); }

TEST(AnsiCodePage, MapsThe80RowBothWays) {
  const char16_t expected[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string row;
  for (int b = 0x80; b <= 0x9F; ++b) row.push_back(static_cast<char>(b));
  EXPECT_EQ(FromAnsi(row), std::u16string(expected, 32));

  char back[32];
  BOOL usedDefault = TRUE;
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, expected, 32, back, 32, nullptr, &usedDefault), 32);
  EXPECT_EQ(std::string(back, 32), row);
  EXPECT_FALSE(usedDefault);
}

TEST(AnsiCodePage, LatinOneHalfAndAsciiAreIdentity) {
  EXPECT_EQ(FromAnsi("A\x7F\xA0\xE9\xFF"), std::u16string(u"A\u007F\u00A0\u00E9\u00FF"));
}

TEST(AnsiCodePage, UnmappableCharactersBecomeTheDefaultChar) {
  struct Case {
    std::u16string in;
    const char* defaultChar;
    std::string out;
  } cases[] = {
      {u"a\u0080b", nullptr, "a?b"},        // C1 control that the 80 row replaced
      {u"\u0100\u20AC", nullptr, "?\x80"},  // no best fit: A with macron is not A
      {u"x\U0001F600", nullptr, "x??"},     // each unit of a pair
      {u"\u4E2D", "#", "#"},
  };
  for (const auto& c : cases) {
    char out[16];
    BOOL used = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, c.in.data(), static_cast<int>(c.in.size()), out, 16, c.defaultChar, &used);
    EXPECT_EQ(std::string(out, n > 0 ? n : 0), c.out);
    EXPECT_TRUE(used);
  }
}

TEST(CodePages, MinusOneCountsTheNulAndZeroSizeAsksForTheSize) {
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", -1, nullptr, 0), 2);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, nullptr, 0), 2);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", 1, nullptr, 0, nullptr, nullptr), 1);

  WCHAR wide[4] = {u'x', u'x', u'x', u'x'};
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 4), 4);
  EXPECT_EQ(wide[3], 0);
}

TEST(CodePages, ShortOutputFailsWithInsufficientBuffer) {
  WCHAR wide[3];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  char narrow[2];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", 1, narrow, 1, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePages, BadArgumentsFailWithInvalidParameter) {
  WCHAR wide[4];
  char narrow[4];
  BOOL used;
  auto mb = [&](UINT cp, LPCSTR in, int cb, LPWSTR out, int cch) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(cp, 0, in, cb, out, cch), 0);
    return GetLastError();
  };
  auto wc = [&](UINT cp, LPCWSTR in, int cch, LPSTR out, int cb, LPCSTR def, LPBOOL usedDef) {
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(cp, 0, in, cch, out, cb, def, usedDef), 0);
    return GetLastError();
  };
  const DWORD invalid = ERROR_INVALID_PARAMETER;
  EXPECT_EQ(mb(CP_ACP, nullptr, 3, wide, 4), invalid);
  EXPECT_EQ(mb(CP_ACP, "abc", 0, wide, 4), invalid);
  EXPECT_EQ(mb(CP_ACP, "abc", -2, wide, 4), invalid);
  EXPECT_EQ(mb(CP_ACP, "abc", 3, wide, -1), invalid);
  EXPECT_EQ(mb(CP_ACP, "abc", 3, nullptr, 4), invalid);
  EXPECT_EQ(mb(437, "abc", 3, wide, 4), invalid);
  EXPECT_EQ(wc(CP_ACP, nullptr, 1, narrow, 4, nullptr, nullptr), invalid);
  EXPECT_EQ(wc(CP_ACP, u"a", 0, narrow, 4, nullptr, nullptr), invalid);
  EXPECT_EQ(wc(CP_ACP, u"a", 1, nullptr, 4, nullptr, nullptr), invalid);
  EXPECT_EQ(wc(CP_UTF8, u"a", 1, narrow, 4, "?", nullptr), invalid);
  EXPECT_EQ(wc(CP_UTF8, u"a", 1, narrow, 4, nullptr, &used), invalid);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0x4000, "a", 1, wide, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(Utf8, IllFormedInputBecomesReplacementOrFailsWhenStrict) {
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"a\x80"
       "b",
       u"a\uFFFDb"},                            // stray continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong lead never valid
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"\xE2\x82", u"\uFFFD"},                  // truncated: one for the maximal subpart
      {"\xE2\x82"
       "x",
       u"\uFFFDx"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.out));
    WCHAR out[16];
    int n = MultiByteToWideChar(CP_UTF8, 0, c.in.data(), static_cast<int>(c.in.size()), out, 16);
    EXPECT_EQ(std::u16string(out, n > 0 ? n : 0), c.out);
    EXPECT_EQ(FromUtf8(c.in), c.out);
    bool wellFormed = c.out.find(u'\uFFFD') == std::u16string::npos;
    SetLastError(0);
    n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.in.data(), static_cast<int>(c.in.size()), out, 16);
    EXPECT_EQ(n > 0, wellFormed);
    if (!wellFormed) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    }
  }
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacement) {
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
  char out[16];
  int n = WideCharToMultiByte(CP_UTF8, 0, lone, 4, out, 16, nullptr, nullptr);
  EXPECT_EQ(std::string(out, n > 0 ? n : 0),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 4, out, 16, nullptr, nullptr), 0);
  EXPECT_EQ(ToUtf8(std::u16string_view(lone, 4)),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(TextHelpers, CaseInsensitiveCompareCoversWindows1252Letters) {
  EXPECT_TRUE(EqualsNoCase(u"Caf\u00E9 \u0161\u0153\u00FF", u"CAF\u00C9 \u0160\u0152\u0178"));
  EXPECT_FALSE(EqualsNoCase(u"abc", u"abcd"));
  // Upper-case comparison: '_' sorts after letters, as in Windows names.
  EXPECT_GT(CompareNoCase(u"_", u"a"), 0);
  EXPECT_LT(CompareNoCase(u"ab", u"ABC"), 0);
  EXPECT_EQ(ToLower(u"\u00C0Z\u00D7"), u"\u00E0z\u00D7");
  const WCHAR unterminated[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(wcsnlen16(unterminated, 3), 3u);
}

}  // namespace

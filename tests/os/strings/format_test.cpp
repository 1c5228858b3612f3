#include <gtest/gtest.h>

#include <climits>

#include "afx.h"

namespace {

TEST(FormatText, BehavesAsPrintfForWellFormedSpecifiers) {
  struct Case {
    std::u16string got;
    std::u16string expected;
  } cases[] = {
      {FormatText(u"%d", 42), u"42"},
      {FormatText(u"%i", -42), u"-42"},
      {FormatText(u"%5d|%-5d|%05d", 42, 42, 42), u"   42|42   |00042"},
      {FormatText(u"%+d % d %+d", 5, 5, -5), u"+5  5 -5"},
      {FormatText(u"%05d", -42), u"-0042"},
      {FormatText(u"%.3d|%6.3d|%-6.3d|%06.3d", 7, 7, 7, 7), u"007|   007|007   |   007"},
      {FormatText(u"[%.0d]", 0), u"[]"},
      {FormatText(u"%d", 0x7FFFFFFF), u"2147483647"},
      {FormatText(u"%d", INT_MIN), u"-2147483648"},
      {FormatText(u"%d|%u", 0xFFFFFFFFu, 0xFFFFFFFFu), u"-1|4294967295"},
      {FormatText(u"%u|%x|%X", -1, -1, -1), u"4294967295|ffffffff|FFFFFFFF"},
      {FormatText(u"%#x|%#X|%#x", 255, 255, 0), u"0xff|0XFF|0"},
      {FormatText(u"%08X|%#010x", 0xBEEFu, 0xBEEFu), u"0000BEEF|0x0000beef"},
      {FormatText(u"%I64d|%lld|%I64u", LLONG_MIN, -1LL, ULLONG_MAX), u"-9223372036854775808|-1|18446744073709551615"},
      {FormatText(u"%I64x", 0x123456789ABCDEFull), u"123456789abcdef"},
      {FormatText(u"%hd|%ld|%lu", static_cast<short>(-3), 70000L, 4000000000ul), u"-3|70000|4000000000"},
      {FormatText(u"%x", static_cast<signed char>(-1)), u"ffffffff"},  // promoted as C does
      {FormatText(u"%u", static_cast<BYTE>(200)), u"200"},
      {FormatText(u"%*d|%-*d|%*d", 4, 1, 3, 2, -3, 3), u"   1|2  |3  "},
      {FormatText(u"%.*s|%.*d", 2, u"abcdef", -1, 5), u"ab|5"},
      {FormatText(u"%s|%5s|%-5s|%.2s", u"abc", u"abc", u"abc", u"abc"), u"abc|  abc|abc  |ab"},
      {FormatText(u"%c%c%3c", u'a', 'b', 0x63), u"ab  c"},
      {FormatText(u"100%% %s", u"sure"), u"100% sure"},
      {FormatText(u"no specifiers"), u"no specifiers"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << ToUtf8(c.expected);
}

TEST(FormatText, AcceptsEveryTextKind) {
  const WCHAR* null = nullptr;
  const char* narrowNull = nullptr;
  std::u16string owned = u"owned";
  CString cs(u"cstr");
  WCHAR writable[] = u"writable";
  EXPECT_EQ(FormatText(u"%s %s %s %s", null, owned, std::u16string_view(owned).substr(1, 2), cs),
            u"(null) owned wn cstr");
  EXPECT_EQ(FormatText(u"%s", writable), u"writable");
  // Narrow texts go through the ANSI code page, whichever of %s, %hs, %S names them.
  EXPECT_EQ(FormatText(u"%s|%hs|%S|%ls", "caf\xE9 \x80", "a", "b", narrowNull), u"caf\u00E9 \u20AC|a|b|(null)");
  EXPECT_EQ(FormatText(u"%S", u"wide"), u"wide");
}

TEST(FormatText, AnArrayBoundsTheReadOfATextWithoutNul) {
  const WCHAR wide[3] = {u'a', u'b', u'c'};
  const char narrow[2] = {'x', 'y'};
  EXPECT_EQ(FormatText(u"%s|%s", wide, narrow), u"abc|xy");
  // With a precision, a pointer is not read past it.
  EXPECT_EQ(FormatText(u"%.3s", static_cast<const WCHAR*>(wide)), u"abc");
}

TEST(FormatText, HostileFormatsNeverReadMissingOrMismatchedArguments) {
  struct Case {
    std::u16string got;
    std::u16string expected;
  } cases[] = {
      {FormatText(u"%d %d %s", 1), u"1 %d %s"},             // more specifiers than arguments
      {FormatText(u"%s", 5), u"%s"},                        // %s given an integer
      {FormatText(u"%d|%x", u"text", "narrow"), u"%d|%x"},  // integers given texts
      {FormatText(u"%s %d", 5, 6), u"%s 6"},                // the mismatched argument is used up
      {FormatText(u"%c", u"text"), u"%c"},
      {FormatText(u"%c", 0x10000), u"%c"},  // no such unit
      {FormatText(u"%c", -1), u"%c"},
      {FormatText(u"%*d", u"w", 5), u"%*d"},  // a text as the width
      {FormatText(u"%*d", 3), u"%*d"},        // width given, value missing
      {FormatText(u"abc%", 1), u"abc%"},
      {FormatText(u"%-", 1), u"%-"},
      {FormatText(u"%5.2l", 1), u"%5.2l"},
      {FormatText(u"%n|%p|%f|%q", 1, 2, 3, 4), u"%n|%p|%f|%q"},  // unknown: no argument taken
      {FormatText(u"%n%d", 7), u"%n7"},
      {FormatText(u"%"), u"%"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << ToUtf8(c.expected);
}

TEST(FormatText, EveryShortFormatOverItsGrammarIsSafe) {
  // Every text of up to four units over the specifier alphabet, against a mix
  // of arguments: parsing must stay inside the format (the address sanitizer
  // build checks) and plain text must come through unchanged.
  const std::u16string alphabet = u"%-+0#*.9lhI64dxscn";
  const WCHAR* null = nullptr;
  std::u16string f;
  auto visit = [&](auto& self, size_t depth) -> void {
    if (depth == 0) {
      std::u16string out = FormatText(f, 12, u"t", null, 'c', -3);
      EXPECT_LE(out.size(), kFormatMaxUnits);
      if (f.find(u'%') == std::u16string::npos) {
        EXPECT_EQ(out, f);
      }
      return;
    }
    for (WCHAR c : alphabet) {
      f.push_back(c);
      self(self, depth - 1);
      f.pop_back();
    }
  };
  for (size_t n = 1; n <= 4; ++n) visit(visit, n);
}

TEST(FormatText, CapsHugeWidthsAndPrecisionsAtTheOutputLimit) {
  std::u16string wide = FormatText(u"%99999999999999999999d", 1);
  EXPECT_EQ(wide.size(), kFormatMaxUnits);
  EXPECT_EQ(wide.back(), u'1');
  EXPECT_EQ(FormatText(u"%.99999999999999999999d", 1).size(), kFormatMaxUnits);
  EXPECT_EQ(FormatText(u"%*d", INT_MAX, 1).size(), kFormatMaxUnits);
  EXPECT_EQ(FormatText(u"%.4000000000s", u"short"), u"short");
  // Many capped specifiers still end at the limit.
  EXPECT_EQ(FormatText(u"%9999999d%9999999d%9999999d", 1, 2, 3).size(), kFormatMaxUnits);
}

TEST(FormatTextTo, WritesWithinTheCapacityOrAnswersMinusOne) {
  WCHAR buffer[6];
  EXPECT_EQ(FormatTextTo(buffer, 6, u"%d-%s", 12, u"ab"), 5);
  EXPECT_EQ(std::u16string(buffer), u"12-ab");
  // The NUL needs its unit too.
  EXPECT_EQ(FormatTextTo(buffer, 6, u"%d-%s", 123, u"ab"), -1);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(FormatTextTo(nullptr, 6, u"x"), -1);
  EXPECT_EQ(FormatTextTo(buffer, 0, u"x"), -1);
}

TEST(CStringFormat, FormatReplacesAndAppendFormatAppends) {
  CString s(u"old");
  s.Format(u"%s=%d", u"x", 1);
  EXPECT_EQ(s, u"x=1");
  s.AppendFormat(u", %s=%d", CString(u"y"), 2);
  EXPECT_EQ(s, u"x=1, y=2");
  CString fmt(u"[%04X]");
  s.Format(fmt, 0xABu);
  EXPECT_EQ(s, u"[00AB]");
  s.Format(nullptr, 1);
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace

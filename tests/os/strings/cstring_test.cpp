#include <gtest/gtest.h>

#include <cstring>

#include "afx.h"

namespace {

// Runs f and answers whether it threw the class library's invalid-argument exception.
template <class F>
bool ThrowsInvalidArg(F f) {
  try {
    f();
  } catch (CInvalidArgException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(CString, ConstructsFromEveryTextKind) {
  EXPECT_TRUE(CString(static_cast<LPCWSTR>(nullptr)).IsEmpty());
  EXPECT_EQ(CString(u"abcdef", 3), u"abc");
  EXPECT_EQ(CString(u"a\0b", 3).GetLength(), 3);  // a length takes NULs too
  EXPECT_TRUE(CString(nullptr, 5).IsEmpty());
  EXPECT_TRUE(CString(u"abc", -1).IsEmpty());
  EXPECT_EQ(CString(u'x', 3), u"xxx");
  EXPECT_EQ(CString(std::u16string(u"std")), u"std");
  EXPECT_EQ(CString(std::u16string_view(u"view")), u"view");
  CString moved(u"m");
  CString target(std::move(moved));
  EXPECT_EQ(target, u"m");
  EXPECT_EQ(target.ToU16String(), u"m");
}

TEST(CString, ConcatenatesAndCompares) {
  CString s(u"ab");
  s += u'c';
  s += u"de";
  s += CString(u"f");
  s += static_cast<LPCWSTR>(nullptr);
  EXPECT_EQ(s, u"abcdef");
  EXPECT_EQ(u'<' + s + u'>', u"<abcdef>");
  EXPECT_EQ(u"[" + s + u"]", u"[abcdef]");
  EXPECT_TRUE(CString(u"a") < CString(u"b"));
  EXPECT_TRUE(u"a" < CString(u"b"));
  EXPECT_TRUE(CString(u"b") != u"B");
  EXPECT_EQ(CString(u"b").CompareNoCase(u"B"), 0);
  EXPECT_LT(CString(u"a").Compare(u"b"), 0);
  EXPECT_GT(CString(u"a").Compare(nullptr), 0);
  LPCWSTR raw = s;  // the implicit conversion code ported from Windows relies on
  EXPECT_EQ(std::u16string(raw), u"abcdef");
}

TEST(CString, UnitAccessStaysWithinTheText) {
  CString s(u"abc");
  EXPECT_EQ(s[0], u'a');
  EXPECT_EQ(s.GetAt(3), 0);  // the terminator may be read
  s.SetAt(1, u'X');
  EXPECT_EQ(s, u"aXc");
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.GetAt(4); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.GetAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.SetAt(3, u'x'); }));
}

TEST(CString, ExtractsWithClampedBounds) {
  const CString s(u"abcdef");
  struct Case {
    CString got;
    const char16_t* expected;
  } cases[] = {
      {s.Left(2), u"ab"},
      {s.Left(-1), u""},
      {s.Left(99), u"abcdef"},
      {s.Right(2), u"ef"},
      {s.Right(99), u"abcdef"},
      {s.Right(-3), u""},
      {s.Mid(2), u"cdef"},
      {s.Mid(2, 2), u"cd"},
      {s.Mid(-5, 2), u"ab"},
      {s.Mid(4, 99), u"ef"},
      {s.Mid(99), u""},
      {s.Mid(2, -1), u""},
      {s.SpanIncluding(u"ba"), u"ab"},
      {s.SpanExcluding(u"dc"), u"ab"},
      {s.SpanExcluding(u"xyz"), u"abcdef"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << ToUtf8(c.expected);
}

TEST(CString, Finds) {
  const CString s(u"a.b.c");
  EXPECT_EQ(s.Find(u'.'), 1);
  EXPECT_EQ(s.Find(u'.', 2), 3);
  EXPECT_EQ(s.Find(u'.', 4), -1);
  EXPECT_EQ(s.Find(u'.', 99), -1);
  EXPECT_EQ(s.Find(u'.', -1), -1);
  EXPECT_EQ(s.Find(u"b.c"), 2);
  EXPECT_EQ(s.Find(u"b.c", 3), -1);
  EXPECT_EQ(s.Find(u"", 5), 5);
  EXPECT_EQ(s.Find(u"", 6), -1);
  EXPECT_EQ(s.Find(nullptr), -1);
  EXPECT_EQ(s.ReverseFind(u'.'), 3);
  EXPECT_EQ(s.ReverseFind(u'x'), -1);
}

TEST(CString, EditsInPlace) {
  CString s(u" \t Hello World \r\n");
  s.Trim();
  EXPECT_EQ(s, u"Hello World");
  EXPECT_EQ(CString(u"xxaxx").Trim(u'x'), u"a");
  EXPECT_EQ(CString(u"-+a+-").TrimLeft(u"+-"), u"a+-");
  EXPECT_EQ(CString(u"-+a+-").TrimRight(u"+-"), u"-+a");
  EXPECT_EQ(CString(u"---").Trim(u'-'), u"");
  EXPECT_EQ(CString(u"Mixed \u00E9").MakeUpper(), u"MIXED \u00C9");
  EXPECT_EQ(CString(u"Mixed \u00C9").MakeLower(), u"mixed \u00E9");

  CString r(u"aXbXXc");
  EXPECT_EQ(r.Replace(u"X", u"--"), 3);
  EXPECT_EQ(r, u"a--b----c");
  EXPECT_EQ(r.Replace(u"--", nullptr), 3);
  EXPECT_EQ(r, u"abc");
  EXPECT_EQ(r.Replace(u"", u"z"), 0);
  EXPECT_EQ(r.Replace(u'b', u'B'), 1);
  EXPECT_EQ(r.Remove(u'a'), 1);
  EXPECT_EQ(r, u"Bc");
  EXPECT_EQ(r.Insert(0, u'<'), 3);
  EXPECT_EQ(r.Insert(99, u">"), 4);
  EXPECT_EQ(r, u"<Bc>");
  EXPECT_EQ(r.Delete(1, 2), 2);
  EXPECT_EQ(r, u"<>");
  EXPECT_EQ(r.Delete(1, 99), 1);
  EXPECT_EQ(r.Delete(99), 1);
  EXPECT_EQ(r, u"<");
}

TEST(CString, TokenizeSkipsDelimitersAndEndsWithMinusOne) {
  const CString s(u";;a;bb;;c;");
  std::vector<std::u16string> tokens;
  int pos = 0;
  for (CString t = s.Tokenize(u";", pos); pos != -1; t = s.Tokenize(u";", pos)) tokens.push_back(t.ToU16String());
  EXPECT_EQ(tokens, (std::vector<std::u16string>{u"a", u"bb", u"c"}));

  pos = 0;
  EXPECT_EQ(CString(u"whole").Tokenize(u"", pos), u"whole");  // no delimiters: the rest, then the end
  EXPECT_TRUE(CString(u"whole").Tokenize(u"", pos).IsEmpty());
  EXPECT_EQ(pos, -1);
  EXPECT_TRUE(CString(u"a").Tokenize(u";", pos).IsEmpty());  // -1 stays the end
  EXPECT_EQ(pos, -1);
}

TEST(CString, ReleaseBufferTakesTheTextUpToTheFirstNulWithinTheBuffer) {
  CString s(u"abc");
  LPWSTR p = s.GetBuffer(10);
  std::memcpy(p, u"hello", 6 * sizeof(WCHAR));
  s.ReleaseBuffer();
  EXPECT_EQ(s, u"hello");

  // A buffer filled to its end without a NUL stops at the buffer.
  p = s.GetBufferSetLength(4);
  for (int i = 0; i < 4; ++i) p[i] = u'z';
  s.ReleaseBuffer(-1);
  EXPECT_EQ(s, u"zzzz");

  p = s.GetBuffer(8);
  std::memcpy(p, u"12345678", 8 * sizeof(WCHAR));
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, u"123");
  s.GetBuffer(0);
  s.ReleaseBuffer(99);  // longer than the buffer: cut to it
  EXPECT_EQ(s, u"123");
}

}  // namespace

#include <gtest/gtest.h>

#include "afx.h"

namespace {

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

TEST(CArray, AddInsertRemoveKeepOrder) {
  CArray<int, int> a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetUpperBound(), -1);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(a.Add(1), 0);
  EXPECT_EQ(a.Add(4), 1);
  a.InsertAt(1, 2, 2);
  a.SetAt(2, 3);
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_EQ(std::vector<int>(a.GetData(), a.GetData() + a.GetSize()), (std::vector<int>{1, 2, 3, 4}));
  a.RemoveAt(1, 2);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[1], 4);
  a.InsertAt(4, 9);  // past the end: grows with default elements first
  EXPECT_EQ(a.GetSize(), 5);
  EXPECT_EQ(a[2], 0);
  EXPECT_EQ(a[4], 9);
  a.ElementAt(0) = 7;
  EXPECT_EQ(a.GetAt(0), 7);

  CArray<int, int> b;
  b.Copy(a);
  EXPECT_EQ(b.Append(a), 5);
  EXPECT_EQ(b.Append(b), 10);
  EXPECT_EQ(b.GetCount(), 20);
  b.SetSize(2);
  EXPECT_EQ(b.GetSize(), 2);
  b.RemoveAll();
  EXPECT_TRUE(b.IsEmpty());
}

TEST(CArray, InsertingAnElementOfTheArrayItselfIsSafe) {
  CStringArray a;
  a.Add(u"first");
  for (int i = 0; i < 40; ++i) a.InsertAt(0, a[a.GetUpperBound()]);  // the reference may move on growth
  EXPECT_EQ(a[0], u"first");
  EXPECT_EQ(a.GetSize(), 41);
  a.InsertAt(1000, a[0]);  // also when the array first grows to the index
  EXPECT_EQ(a[1000], u"first");
}

TEST(CArray, OutOfRangeThrowsInvalidArg) {
  CArray<int, int> a;
  a.Add(1);
  const auto& ca = a;
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a[1] = 0; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { (void)ca[1]; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(1, 0); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.ElementAt(5); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(0, 2); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(-1, 0); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
  EXPECT_EQ(a.GetSize(), 1);
}

TEST(CArray, NamedArraysHoldTheirTypes) {
  CDWordArray d;
  d.Add(0xFFFFFFFFu);
  CByteArray b;
  b.Add(0xFF);
  CUIntArray u;
  u.Add(7);
  CStringArray s;
  s.Add(u"text");
  EXPECT_EQ(d[0], 0xFFFFFFFFu);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(u[0], 7u);
  EXPECT_EQ(s[0], u"text");
}

TEST(CTypedPtrArray, ReadsAndWritesTypedPointers) {
  int x = 1, y = 2;
  CTypedPtrArray<CPtrArray, int*> a;
  EXPECT_EQ(a.Add(&x), 0);
  a.InsertAt(0, &y);
  EXPECT_EQ(a[0], &y);
  a[0] = &x;
  EXPECT_EQ(a.GetAt(0), &x);
  *a.ElementAt(1) = 5;
  EXPECT_EQ(x, 5);
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(2); }));
}

TEST(CMap, LooksUpSetsRemovesAndIterates) {
  CMap<CString, LPCWSTR, int, int> m;
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(m.GetStartPosition(), nullptr);
  m.SetAt(u"b", 2);
  m.SetAt(u"a", 1);
  m[u"c"] = 3;
  m.SetAt(u"b", 20);
  int v = 0;
  EXPECT_TRUE(m.Lookup(u"b", v));
  EXPECT_EQ(v, 20);
  EXPECT_FALSE(m.Lookup(u"z", v));
  EXPECT_EQ(m.GetCount(), 3);

  // Removing the key just returned keeps the walk going.
  std::vector<std::u16string> seen;
  POSITION pos = m.GetStartPosition();
  while (pos != nullptr) {
    CString key;
    int value;
    m.GetNextAssoc(pos, key, value);
    seen.push_back(key.ToU16String());
    if (key == u"a") {
      EXPECT_TRUE(m.RemoveKey(key));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_FALSE(m.RemoveKey(u"a"));
  EXPECT_EQ(m.GetCount(), 2);
  m.RemoveAll();
  EXPECT_TRUE(m.IsEmpty());
}

TEST(Exceptions, AreThrownAsPointersAndCaughtAsTheBase) {
  struct Thrower {
    void (*fn)();
    bool (*isExpected)(CException*);
  } cases[] = {
      {[] { AfxThrowMemoryException(); }, [](CException* e) { return dynamic_cast<CMemoryException*>(e) != nullptr; }},
      {[] { AfxThrowResourceException(); },
       [](CException* e) { return dynamic_cast<CResourceException*>(e) != nullptr; }},
      {[] { AfxThrowInvalidArgException(); },
       [](CException* e) { return dynamic_cast<CInvalidArgException*>(e) != nullptr; }},
      {[] { AfxThrowNotSupportedException(); },
       [](CException* e) { return dynamic_cast<CNotSupportedException*>(e) != nullptr; }},
      {[] { AfxThrowFileException(CFileException::accessDenied, 5); },
       [](CException* e) {
         auto f = dynamic_cast<CFileException*>(e);
         return f != nullptr && f->m_cause == CFileException::accessDenied && f->m_lOsError == 5;
       }},
  };
  for (const auto& c : cases) {
    bool caught = false;
    try {
      c.fn();
    } catch (CException* e) {
      caught = c.isExpected(e);
      e->Delete();
    }
    EXPECT_TRUE(caught);
  }
  try {
    AfxThrowFileException(CFileException::fileNotFound);
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_lOsError, -1);
    e->Delete();
  }
}

}  // namespace

/*
 * Checks the Automation types BSTR, VARIANT and SAFEARRAY for length, ownership and conversion.
 * The shared rule is that a copy is independent: a test clears or destroys the source and then
 * still reads the copy. Whatever a test allocates or receives, it also frees, with interface
 * references tracked through a small counting object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "windows.h"

namespace {

TEST(Bstr, KeepsItsLengthEmbeddedNullsAndTerminator) {
  // The array has a null in the middle and none at the end. A scan for the terminator would stop
  // at length 1, and s[3] can only be null if the allocation added it.
  const char16_t text[] = {u'a', u'\0', u'b'};
  BSTR s = SysAllocStringLen(text, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(std::memcmp(s, text, sizeof(text)), 0);
  EXPECT_EQ(s[3], u'\0');
  DWORD prefix = 0;
  // The length sits in the four bytes before the text. Three characters of two bytes give 6, and
  // the terminator is not counted.
  std::memcpy(&prefix, reinterpret_cast<BYTE*>(s) - 4, 4);
  EXPECT_EQ(prefix, 6u);  // bytes, not characters
  SysFreeString(s);

  // Null text with a length still gives a string of that length, whereas SysAllocString(nullptr)
  // gives null, which has length 0 and may be freed.
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(zeros[0], u'\0');
  EXPECT_EQ(SysStringLen(zeros), 2u);
  SysFreeString(zeros);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

class Counted : public ComObject<IUnknown> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Reads the count without changing it, because Release returns the count after its decrement: 1
  // goes to 2 and back, and 1 is returned.
  ULONG Refs() {
    AddRef();
    return Release();
  }
};

TEST(Variant, CopiesDeeplyAndClearFreesWhatItOwns) {
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"drive");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(std::u16string(copy.bstrVal), u"drive");
  VariantClear(&text);
  EXPECT_EQ(text.vt, VT_EMPTY);
  EXPECT_EQ(std::u16string(copy.bstrVal), u"drive");

  // Copying over a text frees it; an interface gains a reference that Clear gives back.
  auto* object = new Counted;
  VARIANT held;
  VariantInit(&held);
  held.vt = VT_UNKNOWN;
  // held takes over the reference the object was created with, so there is no AddRef here.
  held.punkVal = object;
  ASSERT_EQ(VariantCopy(&copy, &held), S_OK);
  EXPECT_EQ(object->Refs(), 2u);
  VariantClear(&copy);
  EXPECT_EQ(object->Refs(), 1u);  // only held's reference is left
  VariantClear(&held);
}

TEST(Variant, ChangeTypeConvertsWholeNumbersWithinRange) {
  // A byte holds up to 255, so 200 fits and 256 overflows, and -1 has no unsigned value.
  // VARIANT_TRUE is -1 and keeps that value as a number, while a non-zero 5 becomes VARIANT_TRUE.
  struct Case {
    VARTYPE from;
    LONG value;
    VARTYPE to;
    HRESULT expected;
    LONG result;
  } cases[] = {
      {VT_I4, 200, VT_UI1, S_OK, 200},           {VT_I4, 256, VT_UI1, DISP_E_OVERFLOW, 0},
      {VT_I4, -1, VT_UI4, DISP_E_OVERFLOW, 0},   {VT_UI1, 7, VT_I4, S_OK, 7},
      {VT_BOOL, VARIANT_TRUE, VT_I4, S_OK, -1},  {VT_I4, 5, VT_BOOL, S_OK, VARIANT_TRUE},
      {VT_I2, -3, VT_I4, S_OK, -3},              {VT_I4, 3, VT_BSTR, DISP_E_TYPEMISMATCH, 0},
  };
  for (const Case& c : cases) {
    VARIANT in;
    VariantInit(&in);
    in.vt = c.from;
    if (c.from == VT_UI1) in.bVal = static_cast<BYTE>(c.value);
    // VT_BOOL can be written through iVal because boolVal is also 16 bits wide and shares the
    // union's storage.
    if (c.from == VT_I2 || c.from == VT_BOOL) in.iVal = static_cast<SHORT>(c.value);
    if (c.from == VT_I4) in.lVal = c.value;
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(VariantChangeType(&out, &in, 0, c.to), c.expected) << c.from << "->" << c.to << " " << c.value;
    if (c.expected != S_OK) continue;
    EXPECT_EQ(out.vt, c.to);
    // Reads the member that the target type fills. The others may hold bytes that the conversion
    // did not write.
    const LONG got = c.to == VT_UI1 ? out.bVal : c.to == VT_BOOL ? out.boolVal : out.lVal;
    EXPECT_EQ(got, c.result);
  }

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"42");
  VARIANT number;
  VariantInit(&number);
  EXPECT_EQ(VariantChangeType(&number, &text, 0, VT_UI4), S_OK);
  EXPECT_EQ(number.ulVal, 42u);
  VariantClear(&text);
  // VariantClear reset the type to VT_EMPTY, so it has to be set again before the variant owns a
  // new string. The leading digit of "4x" is not enough, as the whole text must be a number.
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"4x");
  EXPECT_EQ(VariantChangeType(&number, &text, 0, VT_UI4), DISP_E_TYPEMISMATCH);
  VariantClear(&text);
}

TEST(SafeArray, OneDimensionWithBoundsAndCopiedElements) {
  // Lower bound 1 with 2 elements gives the indices 1 and 2. Dimensions are also counted from 1,
  // so asking for dimension 2 is a bad index.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 1, 2);
  ASSERT_NE(array, nullptr);
  LONG low = 0, high = 0;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &low), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 2);
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &low), DISP_E_BADINDEX);
  VARTYPE vt = VT_EMPTY;
  EXPECT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
  EXPECT_EQ(vt, VT_VARIANT);

  VARIANT element;
  VariantInit(&element);
  element.vt = VT_BSTR;
  element.bstrVal = SysAllocString(u"x");
  LONG index = 2;
  ASSERT_EQ(SafeArrayPutElement(array, &index, &element), S_OK);
  VariantClear(&element);  // the array keeps its own copy
  LONG outside = 3;
  EXPECT_EQ(SafeArrayPutElement(array, &outside, &element), DISP_E_BADINDEX);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  // The source goes first, so the text read below can only come from the copy's own string.
  SafeArrayDestroy(array);
  VARIANT read;
  ASSERT_EQ(SafeArrayGetElement(copy, &index, &read), S_OK);
  EXPECT_EQ(read.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(read.bstrVal), u"x");
  // The element handed out belongs to the caller and is cleared before read is used again.
  VariantClear(&read);
  // Nothing was ever put at index 1, so it reads back as VT_EMPTY.
  index = 1;
  ASSERT_EQ(SafeArrayGetElement(copy, &index, &read), S_OK);
  EXPECT_EQ(read.vt, VT_EMPTY);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);

  EXPECT_EQ(SafeArrayCreateVector(VT_DISPATCH, 0, 1), nullptr);
}

}  // namespace

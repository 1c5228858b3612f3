/*
 * Checks how LoadStringW copies, measures and refuses strings held by emulated modules. The
 * fixture registers one component with strings and one without, puts a file for each on the
 * emulated disk and loads both. The last test covers the process-wide resource handle, which
 * ResetMachine must put back.
 */
#include <gtest/gtest.h>

#include "emu/files.h"
#include "emu/loader.h"
#include "emu/machine.h"
#include "windows.h"

namespace {

class StringResources : public testing::Test {
 protected:
  void SetUp() override {
    emu::loader::RegisterComponent({.match = u"res.dll", .strings = {{7, u"Hello"}, {8, u""}}});
    emu::loader::RegisterComponent({.match = u"plain.dll"});
    ASSERT_TRUE(emu::files::PutBytes(u"C:\\res.dll", "MZ"));
    ASSERT_TRUE(emu::files::PutBytes(u"C:\\plain.dll", "MZ"));
    module = LoadLibraryW(u"C:\\res.dll");
    plain = LoadLibraryW(u"C:\\plain.dll");
    ASSERT_NE(module, nullptr);
    ASSERT_NE(plain, nullptr);
  }
  HMODULE module = nullptr;
  HMODULE plain = nullptr;
};

TEST_F(StringResources, CopiesAtMostOneUnitLessThanTheBufferAndTerminates) {
  const struct {
    int size;
    int answer;
    const char16_t* text;
  } cases[] = {{16, 5, u"Hello"}, {6, 5, u"Hello"}, {5, 4, u"Hell"}, {2, 1, u"H"}, {1, 0, u""}};
  for (const auto& c : cases) {
    WCHAR buffer[17];  // one past the largest size, to see overruns
    // The fill makes a unit written just past the given size visible: with size 5 the call may
    // touch indexes 0 to 4 and must leave index 5 as it was.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(LoadStringW(module, 7, buffer, c.size), c.answer) << c.size;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.size;
    EXPECT_EQ(buffer[c.size], u'#') << "wrote past the buffer of " << c.size;
  }
}

TEST_F(StringResources, ZeroSizeAnswersAReadOnlyPointerAndItsLength) {
  LPCWSTR text = nullptr;
  // With size 0 the buffer argument is taken as the place for a pointer, hence the cast of the
  // address of text.
  EXPECT_EQ(LoadStringW(module, 7, reinterpret_cast<LPWSTR>(&text), 0), 5);
  ASSERT_NE(text, nullptr);
  // The length is given because a string resource need not end in a null.
  EXPECT_EQ(std::u16string(text, 5), u"Hello");
}

TEST_F(StringResources, MissingIdsAndTablesAnswerZero) {
  WCHAR buffer[8] = u"x";
  EXPECT_EQ(LoadStringW(module, 99, buffer, 8), 0);
  EXPECT_EQ(LoadStringW(module, 8, buffer, 8), 0);
  EXPECT_EQ(LoadStringW(plain, 7, buffer, 8), 0);
  EXPECT_EQ(LoadStringW(nullptr, 7, buffer, 8), 0);
}

TEST_F(StringResources, OneResourceHandleForTheProcess) {
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(nullptr));
  AfxSetResourceHandle(module);
  EXPECT_EQ(AfxGetResourceHandle(), module);
  WCHAR buffer[8];
  EXPECT_EQ(LoadStringW(AfxGetResourceHandle(), 7, buffer, 8), 5);
  emu::ResetMachine();
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(nullptr));
}

}  // namespace

#include <gtest/gtest.h>

#include "afx.h"
#include "emu/loader.h"

namespace {

// A resource module with a short and a long string, loaded and made the
// process's resource handle.
class CStringLoad : public testing::Test {
 protected:
  void SetUp() override {
    m_long = std::u16string(5000, u'L');
    emu::loader::RegisterComponent({.match = u"strres.dll", .strings = {{101, u"Short"}, {102, m_long}}});
    HANDLE file =
        CreateFileW(u"C:\\strres.dll", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    m_module = LoadLibraryW(u"C:\\strres.dll");
    ASSERT_NE(m_module, nullptr);
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(m_module);
  }
  void TearDown() override {
    AfxSetResourceHandle(m_previous);
    if (m_module != nullptr) FreeLibrary(m_module);
  }

  std::u16string m_long;
  HMODULE m_module = nullptr;
  HINSTANCE m_previous = nullptr;
};

TEST_F(CStringLoad, LoadsStringsOfAnyLengthAndEmptiesOnAMissingOne) {
  CString s;
  EXPECT_TRUE(s.LoadString(101));
  EXPECT_EQ(s, u"Short");
  EXPECT_TRUE(s.LoadString(102));
  EXPECT_EQ(s.ToU16String(), m_long);
  EXPECT_FALSE(s.LoadString(999));
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace

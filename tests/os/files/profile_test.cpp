/*
 * Exercises the private-profile (INI) calls against files held by the emulated file system. Before
 * each test the fixture stores a small ANSI file in the Windows folder, so a bare file name such
 * as tool.ini is enough to reach it. Reads go through the Get calls, mostly by way of the
 * fixture's helper. Writes go through WritePrivateProfileStringW and are checked twice, by reading
 * the value back and by looking at the raw bytes on disk.
 */
#include <gtest/gtest.h>

#include "emu/files.h"
#include "windows.h"

namespace {

// Name occurs in both sections with different values, so a lookup that ignores the section would
// be noticed. The byte 0xE9 is é in the ANSI code page, and the blank after it must not reach the
// caller.
constexpr const char* kIni =
    "; comment\r\n"
    "[General]\r\n"
    "Name = Caf\xe9 \r\n"
    "Count=42\r\n"
    "Hex=0x1F\r\n"
    "Negative=-3\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Junk=12abc\r\n"
    "[Other]\r\n"
    "Name=other\r\n";

class Profile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(emu::files::PutBytes(u"C:\\Windows\\tool.ini", kIni)); }

  // Builds the result from the returned length, not up to the first NUL, so embedded NULs would
  // survive. The size argument is passed on unchecked and must not exceed the 64 characters of the
  // buffer.
  std::u16string get(const char16_t* section, const char16_t* key, const char16_t* def = u"dflt",
                     const char16_t* file = u"tool.ini", DWORD size = 64) {
    WCHAR buffer[64] = {};
    const DWORD n = GetPrivateProfileStringW(section, key, def, buffer, size, file);
    return std::u16string(buffer, n);
  }
};

TEST_F(Profile, ReadsValuesWithoutRegardToCaseFromTheWindowsFolder) {
  const struct {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
  } cases[] = {
      {u"General", u"Name", u"Caf\u00e9"},  // ANSI text, blanks trimmed
      {u"GENERAL", u"name", u"Caf\u00e9"},
      {u"other", u"NAME", u"other"},
      {u"General", u"Quoted", u"  spaced  "},
      {u"General", u"Missing", u"dflt"},
      {u"Missing", u"Name", u"dflt"},
  };
  // The key is streamed as a pointer because ostream has no text output for char16_t strings.
  for (const auto& c : cases) EXPECT_EQ(get(c.section, c.key), c.value) << static_cast<const void*>(c.key);
  EXPECT_EQ(get(u"General", u"Name", u"x", u"C:\\Windows\\TOOL.INI"), u"Caf\u00e9");
}

TEST_F(Profile, MissingFilesAnswerTheDefault) {
  // Trailing blanks are cut from the default as well. The error is checked directly afterwards,
  // before another call can replace it.
  EXPECT_EQ(get(u"General", u"Name", u"fallback  ", u"none.ini"), u"fallback");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(get(u"General", u"Name", nullptr, u"none.ini"), u"");
  EXPECT_EQ(GetPrivateProfileIntW(u"General", u"Count", 7, u"none.ini"), 7u);
}

// A buffer of 4 holds 3 characters and the terminator. The returned count leaves the terminator
// out, so "other" gives "oth" and 3.
TEST_F(Profile, TruncatesToTheBuffer) {
  WCHAR buffer[4];
  EXPECT_EQ(GetPrivateProfileStringW(u"Other", u"Name", u"", buffer, 4, u"tool.ini"), 3u);
  EXPECT_EQ(std::u16string(buffer), u"oth");
}

TEST_F(Profile, ListsSectionsAndKeys) {
  WCHAR buffer[64];
  DWORD n = GetPrivateProfileStringW(nullptr, nullptr, u"", buffer, 64, u"tool.ini");
  // Each name ends in its own NUL: 7+1 for General and 5+1 for Other make 14. The explicit length
  // keeps the literal from ending at its first NUL.
  EXPECT_EQ(std::u16string(buffer, n), std::u16string(u"General\0Other\0", 14));
  EXPECT_EQ(buffer[n], 0);
  n = GetPrivateProfileStringW(u"other", nullptr, u"", buffer, 64, u"tool.ini");
  EXPECT_EQ(std::u16string(buffer, n), std::u16string(u"Name\0", 5));
}

// The default of 99 is for absent keys only. Name exists but has no leading digits, so it answers
// 0, while 12abc stops at the letter and gives 12. A negative number comes back wrapped into UINT.
TEST_F(Profile, IntegersReadTheirLeadingDigits) {
  const struct {
    const char16_t* key;
    UINT value;
  } cases[] = {{u"Count", 42}, {u"Hex", 0x1F}, {u"Negative", static_cast<UINT>(-3)}, {u"Junk", 12}, {u"Name", 0},
               {u"Missing", 99}};
  for (const auto& c : cases) EXPECT_EQ(GetPrivateProfileIntW(u"General", c.key, 99, u"tool.ini"), c.value);
}

TEST_F(Profile, WritesReplaceAddAndDeleteKeepingTheRest) {
  ASSERT_TRUE(WritePrivateProfileStringW(u"general", u"COUNT", u"43", u"tool.ini"));
  ASSERT_TRUE(WritePrivateProfileStringW(u"General", u"Added", u"\u00e9t\u00e9", u"tool.ini"));
  ASSERT_TRUE(WritePrivateProfileStringW(u"New", u"K", u"v", u"tool.ini"));
  // A null value deletes the key.
  ASSERT_TRUE(WritePrivateProfileStringW(u"Other", u"Name", nullptr, u"tool.ini"));
  EXPECT_EQ(GetPrivateProfileIntW(u"General", u"Count", 0, u"tool.ini"), 43u);
  EXPECT_EQ(get(u"General", u"Added"), u"\u00e9t\u00e9");
  EXPECT_EQ(get(u"New", u"K"), u"v");
  EXPECT_EQ(get(u"Other", u"Name"), u"dflt");
  EXPECT_EQ(get(u"General", u"Hex"), u"0x1F");
  // Still ANSI on disk, the new key inside its section.
  const auto bytes = *emu::files::ReadBytes(u"C:\\Windows\\tool.ini");
  EXPECT_NE(bytes.find("Added=\xe9t\xe9\r\n[Other]"), std::string::npos) << bytes;
  // A null key deletes the whole section, and the other sections must stay as they were.
  ASSERT_TRUE(WritePrivateProfileStringW(u"General", nullptr, nullptr, u"tool.ini"));
  EXPECT_EQ(get(u"General", u"Name"), u"dflt");
  EXPECT_EQ(get(u"New", u"K"), u"v");
}

TEST_F(Profile, Utf16FilesAreReadAndStayUtf16) {
  std::u16string text = u"\uFEFF[S]\r\nKey=\u20ac\u4e2d\r\n";
  std::string bytes;
  // Stores each unit low byte first, so U+FEFF becomes FF FE and U+20AC becomes AC 20. Those first
  // two bytes mark the file as UTF-16, and they must still be there after a write.
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\Data\\u.ini", bytes));
  EXPECT_EQ(get(u"S", u"Key", u"", u"C:\\Data\\u.ini"), u"\u20ac\u4e2d");
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"Two", u"\u4e8c", u"C:\\Data\\u.ini"));
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\Data\\u.ini")->substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(get(u"S", u"Two", u"", u"C:\\Data\\u.ini"), u"\u4e8c");
}

TEST_F(Profile, WritingCreatesTheFileButNotItsFolder) {
  ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"v", u"fresh.ini"));
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\Windows\\fresh.ini"), "[S]\r\nK=v\r\n");
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"K", u"v", u"C:\\NoDir\\x.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace

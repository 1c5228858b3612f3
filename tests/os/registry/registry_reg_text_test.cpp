/*
 * Checks the .reg text format from both sides: what the export writes byte for byte, and what the
 * import accepts, refuses and leaves alone. The tests prime the registry through emu::registry,
 * turn it into text or a file, often reset the machine, then import and compare values or the
 * exported text again. The reset between export and import matters, since otherwise the old values
 * would still be there to be found. Tests that use files work in a folder of their own from
 * TempDir, which they remove at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "emu/machine.h"
#include "emu/registry.h"
#include "reg_test_support.h"

namespace {

using namespace regtest;
namespace reg = emu::registry;

// Returns an empty folder named after the running test. The removal comes first because a test
// stopped by a failed ASSERT never reaches its own clean-up.
std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() /
             ("zolt-reg-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Takes a std::string, not a C string, so that the NUL bytes of UTF-16 text are written too.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::u16string Header() { return u"Windows Registry Editor Version 5.00\r\n\r\n"; }

// Values are expected in the order they were set and not sorted, HKEY_LOCAL_MACHINE comes before
// HKEY_CURRENT_USER, and each parent key gets a section of its own even without values.
TEST(RegText, ExportMatchesTheEditorsFormat) {
  reg::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Path", u"C:\\Program Files\\\"Z\"");
  reg::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"", 10);
  reg::SetValue(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Bin", REG_BINARY, Bytes({1, 0xAB}));
  // Only a terminated REG_SZ has the quoted form. This one becomes hex(2):61,00,00,00, the letter
  // a and its terminator as UTF-16LE bytes.
  reg::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Exp", u"a", true, REG_EXPAND_SZ);
  reg::SetValue(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Q", REG_QWORD, Bytes({1, 0, 0, 0, 0, 0, 0, 0}));
  // Without its terminator the string is written as hex(1):61,00. In quotes it would look like a
  // terminated one and come back two bytes longer.
  reg::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Odd", u"a", false);
  reg::CreateKey(u"HKCU\\Empty");

  EXPECT_EQ(reg::ExportRegText(),
            u"Windows Registry Editor Version 5.00\r\n"
            u"\r\n"
            u"[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\r\n"
            u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node]\r\n\r\n"
            u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Tavrin]\r\n\r\n"
            u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV]\r\n"
            u"\"Path\"=\"C:\\\\Program Files\\\\\\\"Z\\\"\"\r\n"
            u"@=dword:0000000a\r\n"
            u"\"Bin\"=hex:01,ab\r\n"
            u"\"Exp\"=hex(2):61,00,00,00\r\n"
            u"\"Q\"=hex(b):01,00,00,00,00,00,00,00\r\n"
            u"\"Odd\"=hex(1):61,00\r\n"
            u"\r\n"
            u"[HKEY_CURRENT_USER\\Empty]\r\n\r\n");
}

// 60 bytes need 179 characters of hex digits and commas, so with lines of at most 80 the value
// must spread over several.
TEST(RegText, LongHexDataWrapsWithTrailingBackslashes) {
  reg::SetValue(u"HKCU\\K", u"Long", REG_BINARY, std::vector<BYTE>(60, 0x11));
  std::u16string text = reg::ExportRegText(u"HKCU\\K");
  std::vector<std::u16string> lines;
  // Collects only lines closed by a line end. Index 0 is the header, 1 the blank line, 2 the key
  // and 3 the start of the value.
  for (size_t start = 0, end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[3].substr(0, 12), u"\"Long\"=hex:1");
  // Stops at the line before the first empty one. That is the value's last line, which has no
  // backslash because nothing continues it.
  for (size_t i = 3; i + 1 < lines.size() && !lines[i + 1].empty(); ++i) {
    EXPECT_EQ(lines[i].back(), u'\\') << i;
    EXPECT_LE(lines[i].size(), 80u);
    EXPECT_EQ(lines[i + 1].substr(0, 2), u"  ");
  }
  emu::ResetMachine();
  ASSERT_TRUE(reg::ImportRegText(text).ok);
  EXPECT_EQ(reg::GetValue(u"HKCU\\K", u"Long")->data, std::vector<BYTE>(60, 0x11));
}

TEST(RegText, RoundTripIsExactForHostileData) {
  std::vector<BYTE> longBlob;
  // The step of 7 is odd, so the first 256 bytes run through every byte value once: i = 36 gives
  // 252, i = 37 wraps to 3.
  for (int i = 0; i < 300; ++i) longBlob.push_back(static_cast<BYTE>(i * 7));
  // Each case is data that a simpler text form would lose: strings with odd lengths, inner NULs or
  // no terminator, a surrogate without its partner, a REG_DWORD of three bytes, a type number
  // without a name.
  struct Case {
    std::u16string key, name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {u"HKLM\\SOFTWARE\\WOW6432Node\\T", u"Plain", REG_SZ, Utf16(u"text", true)},
      {u"HKLM\\SOFTWARE\\WOW6432Node\\T", u"Quo\"te\\s", REG_SZ, Utf16(u"\\\"\\\\\"", true)},
      {u"HKLM\\SOFTWARE\\T", u"", REG_SZ, Utf16(u"", true)},
      {u"HKLM\\SOFTWARE\\T", u"OddLength", REG_SZ, Bytes({'a', 0, 'b'})},
      {u"HKLM\\SOFTWARE\\T", u"NoNul", REG_SZ, Utf16(u"abc", false)},
      {u"HKLM\\SOFTWARE\\T", u"InnerNul", REG_SZ, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0})},
      {u"HKLM\\SOFTWARE\\T", u"Zero", REG_SZ, {}},
      {u"HKLM\\SOFTWARE\\T", u"LineEnd", REG_SZ, Utf16(u"a\r\nb", true)},
      {u"HKLM\\SOFTWARE\\T", u"LoneSurrogate", REG_SZ, Utf16(std::u16string(1, char16_t(0xD800)), true)},
      {u"HKLM\\SOFTWARE\\T", u"Ünïcödé ✓", REG_SZ, Utf16(u"ÄÖÜ 😀", true)},
      {u"HKCU\\Key]With[Brackets; and = signs", u"=", REG_DWORD, Bytes({1, 2, 3, 4})},
      {u"HKCU", u"AtTheRoot", REG_DWORD, Bytes({9, 0, 0, 0})},
      {u"HKCU\\X", u"ShortDword", REG_DWORD, Bytes({1, 2, 3})},
      {u"HKCU\\X", u"BigEndian", REG_DWORD_BIG_ENDIAN, Bytes({0, 0, 0, 1})},
      {u"HKCU\\X", u"None", REG_NONE, {}},
      {u"HKCU\\X", u"Link", REG_LINK, Bytes({1})},
      {u"HKCU\\X", u"Multi", REG_MULTI_SZ, Utf16(std::u16string_view(u"a\0\"b\0", 5), true)},
      {u"HKCU\\X", u"Qword", REG_QWORD, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
      {u"HKCU\\X", u"Odd type", 0xABCDEF, Bytes({0xFF})},
      {u"HKCU\\X", u"Blob", REG_BINARY, longBlob},
      {u"HKCU\\X", u"EmptyBlob", REG_BINARY, {}},
  };
  // reg::SetValue stores the bytes as given. RegSetValueExW would complete and terminate a REG_SZ,
  // and cases such as NoNul could not be set up through it.
  for (const auto& c : cases) ASSERT_TRUE(reg::SetValue(c.key, c.name, c.type, c.data));
  reg::CreateKey(u"HKCU\\X\\EmptyChild");

  const auto dir = TempDir();
  ASSERT_TRUE(reg::ExportRegFile(dir / "all.reg"));
  // Taken before the reset, to be compared with the export of the imported registry at the end.
  const std::u16string first = reg::ExportRegText();
  emu::ResetMachine();
  auto result = reg::ImportRegFile(dir / "all.reg");
  ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
  for (const auto& c : cases) {
    auto value = reg::GetValue(c.key, c.name);
    ASSERT_TRUE(value) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(*value, (reg::RawValue{c.type, c.data})) << std::string(c.name.begin(), c.name.end());
  }
  EXPECT_TRUE(reg::KeyExists(u"HKCU\\X\\EmptyChild"));
  EXPECT_EQ(reg::ExportRegText(), first);
  std::filesystem::remove_all(dir);
}

// Deleting a key or value that doesn't exist is no error. Short root names, blanks around the
// equals sign and between hex bytes, and fewer than eight dword digits are accepted too: dword:FF
// gives the bytes FF 00 00 00.
TEST(RegText, ImportDeletesKeysAndValuesAndAcceptsBothLineEnds) {
  reg::SetDword(u"HKCU\\Keep", u"Old", 1);
  reg::SetDword(u"HKCU\\Keep", u"Stay", 1);
  reg::SetDword(u"HKCU\\Drop\\Deep", u"V", 1);
  auto result = reg::ImportRegText(
      u"Windows Registry Editor Version 5.00\n"
      u"\n"
      u"; a comment\r\n"
      u"[-HKEY_CURRENT_USER\\Drop]\n"
      u"[-HKEY_CURRENT_USER\\NeverThere]\r\n"
      u"[HKCU\\Keep]\r\n"
      u"\"Old\"=-\n"
      u"\"Missing\"=-\n"
      u"\"New\" = dword:FF\r\n"
      u"\"Bytes\"=hex:01,\\\r\n"
      u"    02 ,03\n");
  ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
  EXPECT_FALSE(reg::KeyExists(u"HKCU\\Drop"));
  EXPECT_FALSE(reg::GetValue(u"HKCU\\Keep", u"Old"));
  EXPECT_TRUE(reg::GetValue(u"HKCU\\Keep", u"Stay"));
  EXPECT_EQ(reg::GetValue(u"HKCU\\Keep", u"New")->data, Bytes({0xFF, 0, 0, 0}));
  EXPECT_EQ(reg::GetValue(u"HKCU\\Keep", u"Bytes")->data, Bytes({1, 2, 3}));
}

// The same text is read as UTF-8 without a mark, as UTF-8 with one, and as UTF-16LE with one.
TEST(RegText, FilesInUtf8AndUtf16AreRead) {
  const auto dir = TempDir();
  const std::string utf8 =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\\xC3\x84]\r\n\"T\"=\"\xC3\xBC\"\r\n";
  WriteBytes(dir / "plain.reg", utf8);
  WriteBytes(dir / "bom.reg", "\xEF\xBB\xBF" + utf8);
  std::u16string text = Header() + u"[HKEY_CURRENT_USER\\Ä]\r\n\"T\"=\"ü\"\r\n";
  std::string utf16 = "\xFF\xFE";
  // Low byte first: Ä is U+00C4 and becomes C4 00.
  for (char16_t c : text) utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  WriteBytes(dir / "wide.reg", utf16);
  for (const char* file : {"plain.reg", "bom.reg", "wide.reg"}) {
    emu::ResetMachine();
    auto result = reg::ImportRegFile(dir / file);
    ASSERT_TRUE(result.ok) << file << ": " << result.message;
    // Key and value are looked up in lower case although the files spell them Ä and T, so ignoring
    // case must work beyond ASCII.
    EXPECT_EQ(reg::GetValue(u"HKCU\\ä", u"t")->data, Utf16(u"ü", true)) << file;
  }
  // Export writes UTF-16LE with its mark.
  ASSERT_TRUE(reg::ExportRegFile(dir / "out.reg"));
  // The length is given because the expected bytes end in a NUL, the high byte of the W that
  // starts the header.
  EXPECT_EQ(ReadBytes(dir / "out.reg").substr(0, 4), std::string("\xFF\xFEW\0", 4));

  // C3 opens a two-byte UTF-8 character, and the file ends before the second byte.
  WriteBytes(dir / "broken.reg", "Windows Registry Editor Version 5.00\r\n\xC3");
  EXPECT_FALSE(reg::ImportRegFile(dir / "broken.reg").ok);
  EXPECT_FALSE(reg::ImportRegFile(dir / "absent.reg").ok);
  std::filesystem::remove_all(dir);
}

TEST(RegText, MalformedInputNamesTheLineAndChangesNothing) {
  struct Case {
    std::u16string body;
    size_t line;
  } cases[] = {
      {u"[HKCU\\Fine]\r\n\"A\"=dword:1\r\n\"B\"=dword:123456789\r\n", 5},
      {u"\"A\"=dword:1\r\n", 3},  // a value before any key
      {u"[HKEY_USERS\\X]\r\n", 3},
      {u"[HKCU\\X\r\n", 3},
      {u"[HKCU\\X]\r\n\"A\"=\"unterminated\r\n", 4},
      {u"[HKCU\\X]\r\n\"A\"=\"bad \\t escape\"\r\n", 4},
      {u"[HKCU\\X]\r\n\"A\"=hex:01,zz\r\n", 4},
      {u"[HKCU\\X]\r\n\"A\"=hex:01,\r\n", 4},
      {u"[HKCU\\X]\r\n\"A\"=hex(xyz):01\r\n", 4},
      {u"[HKCU\\X]\r\n\"A\"=hex:01,\\\r\n", 4},  // continues past the end
      {u"[HKCU\\X]\r\n\"A\"=text\r\n", 4},
      {u"[HKCU\\X]\r\n\"A\"\r\n", 4},
      {u"[HKCU\\X]\r\n\"A\"=\"x\" trailing\r\n", 4},
      {u"[HKCU\\X]\r\nnonsense\r\n", 4},
      {u"[HKCU\\X\\\\Y]\r\n", 3},
  };
  for (const auto& c : cases) {
    emu::ResetMachine();
    // Set anew in each round, as the reset before it clears the registry. It is the value that a
    // partly applied import would overwrite.
    reg::SetDword(u"HKCU\\Fine", u"A", 7);
    auto result = reg::ImportRegText(Header() + c.body);
    EXPECT_FALSE(result.ok) << std::string(c.body.begin(), c.body.end());
    EXPECT_EQ(result.line, c.line) << std::string(c.body.begin(), c.body.end());
    EXPECT_FALSE(result.message.empty());
    EXPECT_EQ(reg::GetValue(u"HKCU\\Fine", u"A")->data, Bytes({7, 0, 0, 0}));
    // In many cases the [HKCU\X] line itself is valid and the error follows on the next line, yet
    // the key must not be left behind.
    EXPECT_FALSE(reg::KeyExists(u"HKCU\\X"));
  }
  auto noHeader = reg::ImportRegText(u"REGEDIT5\r\n[HKCU\\X]\r\n");
  EXPECT_FALSE(noHeader.ok);
  EXPECT_EQ(noHeader.line, 1u);
}

TEST(RegText, MachineSaveAndLoadKeepTheRegistry) {
  const auto dir = TempDir();
  reg::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Setup", 1);
  // The missing terminator has to survive saving and loading: the value is two bytes, not four.
  reg::SetString(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"Odd", u"x", false);
  emu::SaveMachine(dir);
  EXPECT_TRUE(std::filesystem::exists(dir / "registry.reg"));
  emu::LoadMachine(dir);
  EXPECT_EQ(reg::GetValue(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV", u"Setup")->data, Bytes({1, 0, 0, 0}));
  EXPECT_EQ(reg::GetValue(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV", u"Odd")->data, Bytes({'x', 0}));
  // Loading from a folder without a registry file leaves it empty.
  std::filesystem::remove(dir / "registry.reg");
  // The keys are still in memory at this point, so this shows that a load replaces the registry
  // and doesn't merge into it.
  emu::LoadMachine(dir);
  EXPECT_FALSE(reg::KeyExists(u"HKLM\\SOFTWARE"));
  std::filesystem::remove_all(dir);
}

}  // namespace

// Names through .reg text and the registry's part of a saved machine.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "emu/machine.h"
#include "support/machine_load.h"
#include "emu/registry.h"
#include "reg_test_support.h"

namespace {

using namespace regtest;
namespace reg = emu::registry;

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Every name the registry takes comes back from its own export: one name
// that could not be read back would make the whole saved registry unreadable.
TEST(RegNames, EveryNameTheRegistryTakesRoundTrips) {
  // None of these key names holds a backslash, because in a path the backslash separates keys and
  // the name would turn into two nested keys.
  const std::u16string keyNames[] = {
      u"line\nbreak", u"carriage\rreturn", u"both\r\n", u"\n", u"]bracket]", u"[open", u"\"quoted\"",
      u"-dash",       u"trailing blank ",  u" leading", u"semi;colon", u"=equals", u"\u00e9\u20ac\U0001F600",
  };
  // The empty name and "@" must stay two different values, although the export writes the default
  // value as a bare @. In the same way a real line feed and a backslash followed by the letter n
  // must not collapse into one name once escaped.
  const std::u16string valueNames[] = {
      u"",      u"@",          u"line\nbreak", u"\r\n", u"carriage\r", u"back\\slash", u"\"", u"\\\"",
      u"\\n",   u" blank ",    u"=equals",     u"]",    u"\u00e9\U0001F600",
  };
  for (const auto& key : keyNames) {
    for (const auto& value : valueNames) {
      // The data repeats key and value name, so a value that comes back under the wrong name is
      // noticed. 13 keys with 13 values each make 169 combinations.
      ASSERT_TRUE(reg::SetString(u"HKCU\\Names\\" + key, value, key + u"|" + value, true));
    }
  }
  const std::u16string first = reg::ExportRegText();
  // The reset empties the registry, so whatever is read below can only have come from the imported
  // text.
  emu::ResetMachine();
  const auto result = reg::ImportRegText(first);
  ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
  for (const auto& key : keyNames) {
    for (const auto& value : valueNames) {
      const auto read = reg::GetValue(u"HKCU\\Names\\" + key, value);
      ASSERT_TRUE(read) << Narrow(key) << " / " << Narrow(value);
      EXPECT_EQ(read->data, Utf16(key + u"|" + value, true)) << Narrow(key) << " / " << Narrow(value);
    }
  }
  // Comparing the whole text also checks the order of keys and values, which the lookups above
  // can't see.
  EXPECT_EQ(reg::ExportRegText(), first);
}

// In a quoted path the separators are doubled like any backslash, so HKCU\a, line feed, b is
// written with two backslashes before the a and a single one before the n.
TEST(RegNames, LineBreaksAreEscapedAndKeyPathsWithThemQuoted) {
  reg::SetDword(u"HKCU\\a\nb", u"x\r\ny", 1);
  EXPECT_EQ(reg::ExportRegText(u"HKCU\\a\nb"),
            u"Windows Registry Editor Version 5.00\r\n\r\n"
            u"[\"HKEY_CURRENT_USER\\\\a\\nb\"]\r\n"
            u"\"x\\r\\ny\"=dword:00000001\r\n\r\n");
  // A quoted path deletes as a plain one does.
  ASSERT_TRUE(reg::ImportRegText(u"Windows Registry Editor Version 5.00\r\n[-\"HKCU\\\\a\\nb\"]\r\n").ok);
  EXPECT_FALSE(reg::KeyExists(u"HKCU\\a\nb"));
}

TEST(RegNames, MalformedQuotedKeyLinesNameTheLine) {
  for (const std::u16string line : {u"[\"HKCU\\\\X]", u"[\"HKCU\\\\X\" ]", u"[\"HKCU\\\\X\"Y]",
                                    u"[\"HKCU\\\\X\\q\"]", u"[\"HKEY_USERS\\\\X\"]"}) {
    emu::ResetMachine();
    const auto result = reg::ImportRegText(u"Windows Registry Editor Version 5.00\r\n\r\n" + line + u"\r\n");
    EXPECT_FALSE(result.ok) << Narrow(line);
    EXPECT_EQ(result.line, 3u) << Narrow(line);
    EXPECT_FALSE(reg::KeyExists(u"HKCU\\X")) << Narrow(line);
  }
}

class SavedRegistry : public testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name so that tests running side by side don't share one, and
    // leftovers of an interrupted run are removed first.
    dir_ = std::filesystem::temp_directory_path() /
           ("zolt-saved-reg-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The message of the load's failure; empty when it loaded.
  std::string LoadFailure() {
    return zolt_test::LoadMachineFailure(dir_);
  }

  std::filesystem::path dir_;
};

TEST_F(SavedRegistry, AFileThatCannotBeReadWholeIsAnErrorNamingFileAndLine) {
  reg::SetDword(u"HKCU\\Kept", u"Value", 0x12345678);
  emu::SaveMachine(dir_);
  std::string saved;
  {
    std::ifstream in(dir_ / "registry.reg", std::ios::binary);
    saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Finds the digits 123 of dword:12345678 as UTF-16LE, two bytes each. The digits 2 and 3 are hex
  // escapes because \0 followed by a plain digit would be read as one octal escape, and the length
  // is given because the text holds NULs.
  const auto dword = saved.find(std::string("1\0\x32\0\x33\0", 6));
  ASSERT_NE(dword, std::string::npos);
  struct Case {
    const char* name;
    std::string bytes;
    const char* said;
  };
  // Cutting at dword + 6 leaves the value as dword:123. Dropping the last byte leaves an odd
  // count, half a UTF-16 unit. The bad line case is written as plain bytes without a mark and
  // fails at its fourth line.
  const Case cases[] = {
      {"empty", "", "registry.reg line 1"},
      {"cut inside a value", saved.substr(0, dword + 6), "cut short"},
      {"cut inside a character", saved.substr(0, saved.size() - 1), "UTF-16LE"},
      {"a bad line", "Windows Registry Editor Version 5.00\r\n\r\n[HKCU\\X]\r\n?\r\n", "registry.reg line 4"},
  };
  for (const Case& c : cases) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(dir_ / "registry.reg", std::ios::binary | std::ios::trunc) << c.bytes;
    const std::string failure = LoadFailure();
    EXPECT_NE(failure.find((dir_ / "registry.reg").string()), std::string::npos) << c.name << ": " << failure;
    EXPECT_NE(failure.find(c.said), std::string::npos) << c.name << ": " << failure;
  }
  // The whole file still loads.
  std::ofstream(dir_ / "registry.reg", std::ios::binary | std::ios::trunc) << saved;
  EXPECT_EQ(LoadFailure(), "");
  EXPECT_EQ(reg::GetValue(u"HKCU\\Kept", u"Value")->data, Bytes({0x78, 0x56, 0x34, 0x12}));
}

TEST_F(SavedRegistry, ASaveThatCannotWriteItsFileFails) {
  reg::SetDword(u"HKCU\\Kept", u"Value", 1);
  // A folder standing where the file belongs makes opening it for writing fail, without any change
  // of permissions.
  std::filesystem::create_directory(dir_ / "registry.reg");
  EXPECT_THROW(emu::SaveMachine(dir_), std::runtime_error);
}

}  // namespace

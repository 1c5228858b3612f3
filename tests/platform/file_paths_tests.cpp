/*
 * Checks where CEnvironmentsOfFilePath puts the output folder and the user's local folder, and
 * which access list a newly made folder gets. Construction does the work, so shell failures,
 * registry values and existing folders are arranged before the object is built. The tests then
 * read GetOutputPath and the emulated file system.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "emu/files.h"
#include "emu/registry.h"
#include "emu/shell.h"
#include "grant_users_acl.h"
#include "platform/CEnvironmentsOfFilePath.h"

namespace {

using namespace grant_users_test;

constexpr char16_t kPathKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Path";
const std::u16string kCommonFolder = u"C:\\ProgramData\\Tavrin\\Zolt";
const std::u16string kLocalFolder = u"C:\\Users\\User\\AppData\\Local\\Tavrin\\Zolt";

std::u16string Str(const CString& s) { return std::u16string(s.GetString()); }

// Builds registry data as stored: the code units in memory order, then a two-byte terminator. The
// text "ab" becomes 61 00 62 00 00 00.
std::vector<BYTE> Utf16(std::u16string_view text) {
  std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(text.data()),
                          reinterpret_cast<const BYTE*>(text.data() + text.size()));
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // The first test is needed because INVALID_FILE_ATTRIBUTES has all bits set, so a missing path
  // would otherwise pass as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Compared entry by entry, so the order counts. Only the Users entry carries inheritance flags;
// the other two apply to the folder alone.
const std::vector<AceRow> kGrantedDefault = {{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, kAdministrators},
                                             {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, kSystem},
                                             {ACCESS_ALLOWED_ACE_TYPE, kInherit, kReadExecute, kUsers}};

struct OutputCase {
  const char* what;
  bool commonFolderFound;
  // nullopt leaves the registry value unset, which is a different case from a value of the wrong
  // type.
  std::optional<emu::registry::RawValue> outputPath;
  std::u16string expected;
  bool created;  // the expected folder exists afterwards, with the Users entry made inheritable
};

class OutputFolder : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputFolder, ComesFromTheShellOrElseFromTheRegistry) {
  const auto& c = GetParam();
  if (!c.commonFolderFound) emu::shell::FailFolder(CSIDL_COMMON_APPDATA, E_FAIL);
  if (c.outputPath) emu::registry::SetValue(kPathKey, u"OutputPath", c.outputPath->type, c.outputPath->data);
  CEnvironmentsOfFilePath paths;
  EXPECT_EQ(Str(paths.GetOutputPath()), c.expected);
  if (c.created) {
    EXPECT_EQ(ReadDacl(c.expected).aces, kGrantedDefault);
  } else {
    EXPECT_FALSE(IsFolder(u"C:\\Logs")) << "no folder is made";
  }
  if (!c.commonFolderFound) {
    // The parent is checked, so a partly built path under ProgramData would be noticed as well.
    EXPECT_FALSE(IsFolder(u"C:\\ProgramData\\Tavrin"));
  }
}

// With the shell folder available, OutputPath is ignored. Without it a string is taken literally,
// so %ProgramData%\Zolt comes back unexpanded and no folder results, while a DWORD counts as no
// path. The labels contain spaces, which test names may not, so cases are named by index.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputFolder,
    testing::Values(
        OutputCase{"shell folder wins over a set OutputPath", true,
                   emu::registry::RawValue{REG_SZ, Utf16(u"C:\\Logs\\Zolt")}, kCommonFolder, true},
        OutputCase{"shell folder without OutputPath", true, std::nullopt, kCommonFolder, true},
        OutputCase{"OutputPath as REG_SZ", false, emu::registry::RawValue{REG_SZ, Utf16(u"C:\\Logs\\Zolt")},
                   u"C:\\Logs\\Zolt", true},
        OutputCase{"OutputPath as REG_EXPAND_SZ is used as stored", false,
                   emu::registry::RawValue{REG_EXPAND_SZ, Utf16(u"%ProgramData%\\Zolt")}, u"%ProgramData%\\Zolt",
                   false},
        OutputCase{"OutputPath missing", false, std::nullopt, u"", false},
        OutputCase{"OutputPath of another type", false, emu::registry::RawValue{REG_DWORD, {1, 0, 0, 0}}, u"",
                   false}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(FilePaths, TheLocalFolderIsMadeAndGrantedLikeTheOutputFolder) {
  CEnvironmentsOfFilePath paths;
  EXPECT_TRUE(IsFolder(kLocalFolder));
  EXPECT_EQ(ReadDacl(kLocalFolder).aces, kGrantedDefault);
}

TEST(FilePaths, WithoutTheLocalShellFolderNothingIsMadeForTheUser) {
  emu::shell::FailFolder(CSIDL_LOCAL_APPDATA, E_FAIL);
  CEnvironmentsOfFilePath paths;
  EXPECT_FALSE(IsFolder(u"C:\\Users\\User\\AppData\\Local\\Tavrin"));
  // The two folders are independent: losing the local one leaves the output folder in place.
  EXPECT_EQ(Str(paths.GetOutputPath()), kCommonFolder);
  EXPECT_TRUE(IsFolder(kCommonFolder));
}

TEST(FilePaths, FoldersThatExistKeepTheirAccessLists) {
  // One read-only entry, unlike the granted default, so that any rewrite shows up in the
  // comparison.
  const std::vector<AceRow> mine = {{ACCESS_ALLOWED_ACE_TYPE, 0, kReadExecute, kUsers}};
  for (const auto& folder : {kCommonFolder, kLocalFolder}) {
    // ERROR_SUCCESS also confirms that the folder was not there before, so the list set next is
    // the one the constructor meets.
    ASSERT_EQ(SHCreateDirectory(nullptr, folder.c_str()), ERROR_SUCCESS);
    SetDacl(folder, mine);
  }
  CEnvironmentsOfFilePath paths;
  for (const auto& folder : {kCommonFolder, kLocalFolder}) {
    const auto after = ReadDacl(folder);
    EXPECT_EQ(after.aces, mine);
    // The entries could come out equal after a rewrite, so the control bit is checked as a second
    // trace of one.
    EXPECT_FALSE(after.control & SE_DACL_AUTO_INHERITED);
  }
}

TEST(FilePaths, TheProcessWideInstanceIsMadeOnce) {
  CEnvironmentsOfFilePath& first = CEnvironmentsOfFilePath::GetInstance();
  // Set only after the instance exists. Folders resolved again from here on would no longer give
  // kCommonFolder.
  emu::shell::FailFolder(CSIDL_COMMON_APPDATA, E_FAIL);
  EXPECT_EQ(&CEnvironmentsOfFilePath::GetInstance(), &first);
  EXPECT_EQ(Str(first.GetOutputPath()), kCommonFolder) << "folders are fixed when it is made";
}

}  // namespace

#include <gtest/gtest.h>

#include "emu/shell.h"
#include "windows.h"

namespace {

bool isFolder(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(ShellFolders, KnownFoldersLieOnTheEmulatedDrive) {
  const std::pair<int, std::u16string> cases[] = {
      {CSIDL_APPDATA, u"C:\\Users\\User\\AppData\\Roaming"},
      {CSIDL_LOCAL_APPDATA, u"C:\\Users\\User\\AppData\\Local"},
      {CSIDL_COMMON_APPDATA, u"C:\\ProgramData"},
      {CSIDL_PROGRAM_FILES, u"C:\\Program Files"},
      {CSIDL_PROGRAM_FILESX86, u"C:\\Program Files (x86)"},
      {CSIDL_SYSTEM, u"C:\\Windows\\System32"},
      {CSIDL_WINDOWS, u"C:\\Windows"},
      {CSIDL_PERSONAL, u"C:\\Users\\User\\Documents"},
  };
  for (const auto& [csidl, expected] : cases) {
    SCOPED_TRACE(csidl);
    bool existed = isFolder(expected);
    WCHAR path[MAX_PATH] = u"junk";
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE));
    EXPECT_EQ(std::u16string(path), expected);
    WCHAR other[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, other), S_OK);
    EXPECT_EQ(std::u16string(other), expected);
    EXPECT_EQ(isFolder(expected), existed) << "asking without create creates nothing";
  }
}

TEST(ShellFolders, CreateMakesTheFolderWithItsParents) {
  WCHAR path[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE));
  EXPECT_TRUE(isFolder(path));
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE)) << "an existing folder is fine";

  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_EQ(std::u16string(path), u"C:\\ProgramData");
  EXPECT_TRUE(isFolder(path));
}

TEST(ShellFolders, FailuresAndUnknownFolders) {
  emu::shell::FailFolder(CSIDL_COMMON_APPDATA, E_FAIL);
  WCHAR path[MAX_PATH] = u"junk";
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_APPDATA, FALSE));
  EXPECT_EQ(path[0], 0);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, path), E_FAIL);
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_LOCAL_APPDATA, FALSE)) << "other folders still answer";
  emu::shell::FailFolder(CSIDL_COMMON_APPDATA, S_OK);
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_APPDATA, FALSE));

  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, 0x7F, FALSE));
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7F, nullptr, 0, path), E_INVALIDARG);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 7, path), E_INVALIDARG);
}

TEST(ShellFolders, FolderPathIsSettable) {
  emu::shell::SetFolderPath(CSIDL_APPDATA, u"D:\\Profiles\\Ann\\Roaming");
  WCHAR path[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
  EXPECT_EQ(std::u16string(path), u"D:\\Profiles\\Ann\\Roaming");
  emu::shell::SetFolderPath(CSIDL_APPDATA, std::u16string(MAX_PATH, u'x'));
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE)) << "never past the caller's buffer";
}

TEST(ShellFolders, CreateDirectoryMakesEveryMissingFolder) {
  const std::u16string deep = u"C:\\ProgramData\\Tavrin\\Zolt";
  EXPECT_EQ(SHCreateDirectory(nullptr, deep.c_str()), ERROR_SUCCESS);
  EXPECT_TRUE(isFolder(deep));
  EXPECT_EQ(SHCreateDirectory(nullptr, deep.c_str()), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(SHCreateDirectory(nullptr, u"Tavrin\\Zolt"), ERROR_BAD_PATHNAME);
  EXPECT_EQ(SHCreateDirectory(nullptr, nullptr), ERROR_BAD_PATHNAME);
}

}  // namespace

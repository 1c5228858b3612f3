/*
 * Checks how Windows paths are turned into entries of the emulated drive. Relative names start
 * from the current directory, which is process-wide state that tests change with
 * SetCurrentDirectoryW. Names are matched to existing entries without regard to case, and
 * LinuxPath shows which host path a Windows path ends at. Paths on other drives or on the network
 * lead nowhere.
 */
#include <gtest/gtest.h>

#include "emu/files.h"
#include "emu/machine.h"
#include "windows.h"

namespace {

// On success the call returns the length without the terminator; for a short buffer it returns the
// size needed. A result of MAX_PATH or more therefore means that the buffer was not filled, and it
// is reported like a plain failure.
std::u16string fullPath(const char16_t* path) {
  WCHAR buffer[MAX_PATH];
  const DWORD n = GetFullPathNameW(path, MAX_PATH, buffer, nullptr);
  return n == 0 || n >= MAX_PATH ? std::u16string(u"<failed>") : std::u16string(buffer, n);
}

TEST(PathResolution, FullPathsResolveDotsRelativeNamesAndTheDriveRoot) {
  // The folder has to exist before it can become the current directory.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Work", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Work"));
  // Resolution works on the text, since most of these entries don't exist. "C:rel" has no
  // backslash after the colon, so it continues from the current directory. In "c:/A/./B/../C" the
  // slashes turn round, "." vanishes, ".." removes B and the drive letter becomes a capital. A
  // trailing backslash is kept.
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"a.txt", u"C:\\Work\\a.txt"},
      {u".\\sub\\..\\b.txt", u"C:\\Work\\b.txt"},
      {u"..\\x", u"C:\\x"},
      {u"..\\..\\..\\y", u"C:\\y"},  // ".." stops at the root
      {u"\\Windows\\z", u"C:\\Windows\\z"},
      {u"C:rel", u"C:\\Work\\rel"},
      {u"c:/A/./B/../C", u"C:\\A\\C"},
      {u"C:\\", u"C:\\"},
      {u"C:\\Dir\\", u"C:\\Dir\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(fullPath(c.in), c.out) << emu::files::LinuxPath(c.in);
}

TEST(PathResolution, StartsInTheSystemDirectoryAndReportsTheWindowsFolders) {
  WCHAR buffer[MAX_PATH];
  ASSERT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 19u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows\\System32");
  EXPECT_EQ(GetSystemDirectoryW(buffer, MAX_PATH), 19u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows\\System32");
  EXPECT_EQ(GetWindowsDirectoryW(buffer, MAX_PATH), 10u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows");
  // A short buffer learns the size needed, NUL included.
  EXPECT_EQ(GetWindowsDirectoryW(buffer, 10), 11u);
  // The size needed is 20: the 19 characters of the path and the terminator. The successful call
  // above returned 19.
  EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), 20u);
}

TEST(PathResolution, NamesMatchExistingEntriesWhateverTheCaseAndNewOnesKeepTheirs) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\Program Files\\Maker\\Tool.INI", "x"));
  EXPECT_NE(GetFileAttributesW(u"c:\\PROGRAM FILES\\maker\\tool.ini"), INVALID_FILE_ATTRIBUTES);
  // The host path carries the stored spelling of each part, not the one that was asked for.
  EXPECT_EQ(emu::files::LinuxPath(u"c:\\program files\\MAKER\\tool.ini"),
            emu::DriveRoot() / "Program Files" / "Maker" / "Tool.INI");
  // A new file in an existing folder of other case lands in that folder.
  HANDLE h = CreateFileW(u"C:\\PROGRAM FILES\\maker\\New.Txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The handle shares nothing, so it is closed to let the second CREATE_NEW fail because the file
  // exists and not because it is in use.
  CloseHandle(h);
  EXPECT_TRUE(std::filesystem::exists(emu::DriveRoot() / "Program Files" / "Maker" / "New.Txt"));
  // CREATE_NEW sees the existing file through another case.
  EXPECT_EQ(CreateFileW(u"c:\\program files\\maker\\NEW.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
}

TEST(PathResolution, OtherDrivesAndNetworkPathsDoNotExist) {
  for (const char16_t* path : {u"D:\\file.txt", u"\\\\server\\share\\file.txt"}) {
    // Clears the error left by the previous path, so that the check can't pass on an old value.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  }
  EXPECT_FALSE(SetCurrentDirectoryW(u"D:\\"));
  EXPECT_FALSE(emu::files::PutBytes(u"D:\\file.txt", "x"));
}

TEST(PathResolution, CurrentDirectoryMustBeAnExistingFolder) {
  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\Missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\file.txt", "x"));
  // An existing entry is not enough; it must be a folder.
  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\file.txt"));
  // A lone backslash is the root of the current drive, so the relative name written next must land
  // directly under C:\.
  ASSERT_TRUE(SetCurrentDirectoryW(u"\\"));
  ASSERT_TRUE(emu::files::PutBytes(u"rel.txt", "y"));
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\REL.TXT"), "y");
}

}  // namespace

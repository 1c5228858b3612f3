/*
 * Checks the calls that act on whole entries of the emulated drive: attributes, delete, move, copy
 * and folders, then what a machine reset or a save and load does to them. PutBytes sets up files,
 * creating missing parent folders as it goes, and ReadBytes confirms that a refused call left the
 * content alone. The drive is a real directory under emu::DriveRoot, which some checks look at
 * directly. Attributes and the current directory are state beside the file contents, and they have
 * to follow moves, resets and saves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "emu/files.h"
#include "emu/machine.h"
#include "windows.h"

namespace {

TEST(FileOps, AttributesReportFilesFoldersAndMissingEntries) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\Dir\\f.txt", "x"));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Dir"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Dir\\f.txt") & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributesW(u"C:\\Dir\\none.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // When the parent folder is missing the error is "path not found"; when only the last name is
  // missing it is "file not found". Callers can tell the two apart.
  EXPECT_EQ(GetFileAttributesW(u"C:\\None\\none.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Dir\\f.txt", FILE_ATTRIBUTE_HIDDEN));
  // Setting attributes replaces the whole value, so exactly the hidden flag comes back, here
  // through another spelling of the path. FILE_ATTRIBUTE_NORMAL below clears it again.
  EXPECT_EQ(GetFileAttributesW(u"c:\\dir\\F.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Dir\\f.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Dir\\f.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(SetFileAttributesW(u"C:\\Dir\\none.txt", FILE_ATTRIBUTE_HIDDEN));
}

TEST(FileOps, ReadOnlyRefusesWritesDeletesAndReplacement) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\ro.txt", "keep"));
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\other.txt", "other"));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_READONLY));
  // Two of these dispositions would empty the file, so the read-only check must come before any
  // truncation; the content check further down would catch a late one. The DWORD braces give the
  // list a single element type.
  for (DWORD disposition : {DWORD{OPEN_EXISTING}, DWORD{CREATE_ALWAYS}, DWORD{TRUNCATE_EXISTING}}) {
    EXPECT_EQ(CreateFileW(u"C:\\ro.txt", GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  EXPECT_FALSE(DeleteFileW(u"C:\\ro.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Permission to replace an existing target, by flag here and by FALSE in the copy below, does
  // not override the target's read-only attribute.
  EXPECT_FALSE(MoveFileExW(u"C:\\other.txt", u"C:\\ro.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(CopyFileW(u"C:\\other.txt", u"C:\\ro.txt", FALSE));
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\ro.txt"), "keep");
  // Reading is fine, and clearing the flag allows the delete.
  HANDLE h = CreateFileW(u"C:\\ro.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(u"C:\\ro.txt"));
}

TEST(FileOps, MoveReplacesOnlyWhenAskedAndCarriesAttributes) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\a.txt", "A"));
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\b.txt", "B"));
  // The flag is put on the source so that the check after the move can tell that it travelled with
  // the file and did not come from the replaced target.
  ASSERT_TRUE(SetFileAttributesW(u"C:\\a.txt", FILE_ATTRIBUTE_HIDDEN));
  EXPECT_FALSE(MoveFileW(u"C:\\a.txt", u"C:\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // B.TXT finds the existing b.txt, so the move replaces that entry and does not add a second one
  // that differs only in case.
  ASSERT_TRUE(MoveFileExW(u"C:\\a.txt", u"C:\\B.TXT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(emu::files::Exists(u"C:\\a.txt"));
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\b.txt"), "A");
  EXPECT_EQ(GetFileAttributesW(u"C:\\b.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  // A change of case only renames the entry.
  ASSERT_TRUE(MoveFileW(u"C:\\b.txt", u"C:\\B.txt"));
  // Looks at the host directory because the Windows-style lookups ignore case and would succeed
  // under the old spelling as well.
  EXPECT_TRUE(std::filesystem::exists(emu::DriveRoot() / "B.txt"));
  EXPECT_FALSE(MoveFileW(u"C:\\missing", u"C:\\x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A missing target folder is "path not found", whereas the missing source above is "file not
  // found".
  EXPECT_FALSE(MoveFileW(u"C:\\B.txt", u"C:\\NoDir\\x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(FileOps, CopyHonoursFailIfExists) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\src.txt", "S"));
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\dst.txt", "D"));
  // TRUE means fail if the target exists. The error is ERROR_FILE_EXISTS, unlike a refused move,
  // which reports ERROR_ALREADY_EXISTS.
  EXPECT_FALSE(CopyFileW(u"C:\\src.txt", u"C:\\dst.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\dst.txt"), "D");
  ASSERT_TRUE(CopyFileW(u"C:\\src.txt", u"C:\\dst.txt", FALSE));
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\dst.txt"), "S");
  // Unlike a move, the copy leaves its source in place.
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\src.txt"), "S");
  EXPECT_FALSE(CopyFileW(u"C:\\none.txt", u"C:\\dst.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileOps, DirectoriesAreCreatedOnceAndRemovedWhenEmpty) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\D", nullptr));
  EXPECT_FALSE(CreateDirectoryW(u"C:\\d", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last level is created, so a missing parent is an error, in contrast to PutBytes.
  EXPECT_FALSE(CreateDirectoryW(u"C:\\X\\Y", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\D\\f", "x"));
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\D"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // DeleteFileW does not remove folders; it reports "access denied" even though the entry exists.
  EXPECT_FALSE(DeleteFileW(u"C:\\D"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The folder has to be emptied before RemoveDirectoryW accepts it.
  ASSERT_TRUE(DeleteFileW(u"C:\\d\\F"));
  EXPECT_TRUE(RemoveDirectoryW(u"C:\\d"));
  EXPECT_FALSE(emu::files::Exists(u"C:\\D"));
}

TEST(FileOps, ResetEmptiesTheDriveButKeepsTheWindowsFolders) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\Users\\f.txt", "x"));
  // Puts the current directory inside a folder that the reset deletes, so the reset must also
  // bring it back to System32 or it would point nowhere.
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Users"));
  emu::ResetMachine();
  EXPECT_FALSE(emu::files::Exists(u"C:\\Users"));
  EXPECT_TRUE(emu::files::Exists(u"C:\\Windows\\System32"));
  WCHAR buffer[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, buffer);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows\\System32");
}

TEST(FileOps, SaveAndLoadCarryFilesAndAttributes) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\Keep\\f.txt", "kept"));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Keep\\f.txt", FILE_ATTRIBUTE_READONLY));
  // The process id keeps test runs that happen at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("zolt-files-save-" + std::to_string(::getpid()));
  emu::SaveMachine(dir);
  emu::LoadMachine(dir);
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\keep\\F.TXT"), "kept");
  EXPECT_EQ(GetFileAttributesW(u"C:\\Keep\\f.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  std::filesystem::remove_all(dir);
}

TEST(FilesFace, TextGoesThroughTheAnsiCodePage) {
  // Text is stored as one byte per character in the ANSI code page: the accented e becomes E9 and
  // the euro sign 80, so six characters give six bytes. Reading turns them back, and a missing
  // file gives no value, which differs from an empty text.
  ASSERT_TRUE(emu::files::PutText(u"C:\\t.txt", u"caf\u00e9 \u20ac"));
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\t.txt"), "caf\xe9 \x80");
  EXPECT_EQ(emu::files::ReadText(u"C:\\T.TXT"), u"caf\u00e9 \u20ac");
  EXPECT_FALSE(emu::files::ReadText(u"C:\\none.txt").has_value());
}

}  // namespace

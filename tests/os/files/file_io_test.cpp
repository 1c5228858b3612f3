/*
 * Checks reading, writing, seeking and opening of files on the emulated C: drive, using real
 * handles from CreateFileW. The emu::files functions prepare content and inspect it without a
 * handle, which keeps the checks independent of the calls under test. The open helper shares
 * nothing unless told to, so a test has to close one handle before it opens the same file again,
 * or ask for sharing. Failures are judged by the last error, which is read straight after the
 * failing call.
 */
#include <gtest/gtest.h>

#include "emu/files.h"
#include "windows.h"

namespace {

// The default share of 0 makes the handle exclusive: while it is open, another open of the same
// file is a sharing violation.
HANDLE open(const char16_t* path, DWORD access, DWORD disposition, DWORD share = 0) {
  return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads from the current position, not from the start, and moves the position to the end. A
// successful read of zero bytes marks the end of the file; a failed read also stops the loop and
// returns what was gathered so far.
std::string readAll(HANDLE h) {
  char buffer[256];
  DWORD n = 0;
  std::string out;
  while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
  return out;
}

TEST(FileIo, WritesReadsSeeksAndSizes) {
  HANDLE h = open(u"C:\\data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(GetFileSize(h, nullptr), 11u);
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  EXPECT_EQ(readAll(h), "world");
  // The end is at 11, so -5 gives 6. Writing one byte moves the position to 7, from which -2 gives
  // 5. From there -10 would land at -5, which is refused.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  ASSERT_TRUE(WriteFile(h, "W", 1, &n, nullptr));
  EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_CURRENT), 5u);
  EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_TRUE(FlushFileBuffers(h));
  CloseHandle(h);
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\data.bin"), "hello World");
  // Reading at the end succeeds with no bytes.
  h = open(u"C:\\data.bin", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  SetFilePointer(h, 0, nullptr, FILE_END);
  char c;
  // Starts at a value other than zero so that the check below proves the call wrote the count.
  n = 7;
  EXPECT_TRUE(ReadFile(h, &c, 1, &n, nullptr));
  EXPECT_EQ(n, 0u);
  CloseHandle(h);
}

TEST(FileIo, DispositionsCreateTruncateOrRefuse) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\f.txt", "old"));
  const struct {
    DWORD disposition;
    bool exists;
    DWORD error;  // 0: opens
    // CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file but still set
    // ERROR_ALREADY_EXISTS, which is how a caller learns that the file was there. The other
    // successful opens must clear the error.
    DWORD lastErrorOnSuccess;
    // The content once the handle is closed; null means that the file must not exist, so a refused
    // open may not create it.
    const char* contentAfter;
  } cases[] = {
      {CREATE_NEW, true, ERROR_FILE_EXISTS, 0, "old"},
      {CREATE_NEW, false, 0, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, 0, ERROR_ALREADY_EXISTS, ""},
      {CREATE_ALWAYS, false, 0, ERROR_SUCCESS, ""},
      {OPEN_EXISTING, true, 0, ERROR_SUCCESS, "old"},
      {OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, 0, nullptr},
      {OPEN_ALWAYS, true, 0, ERROR_ALREADY_EXISTS, "old"},
      {OPEN_ALWAYS, false, 0, ERROR_SUCCESS, ""},
      {TRUNCATE_EXISTING, true, 0, ERROR_SUCCESS, ""},
      {TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
    // Wipes what the previous case left. The result is ignored because the file may already be
    // gone.
    DeleteFileW(u"C:\\f.txt");
    if (c.exists) {
      ASSERT_TRUE(emu::files::PutBytes(u"C:\\f.txt", "old"));
    }
    // Write access is asked for in all cases, as TRUNCATE_EXISTING would otherwise be refused for
    // that reason alone.
    HANDLE h = open(u"C:\\f.txt", GENERIC_WRITE, c.disposition);
    if (c.error) {
      EXPECT_EQ(h, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.error);
    } else {
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      // Has to be read before CloseHandle, which could change the last error.
      EXPECT_EQ(GetLastError(), c.lastErrorOnSuccess);
      CloseHandle(h);
    }
    if (c.contentAfter) {
      EXPECT_EQ(emu::files::ReadBytes(u"C:\\f.txt"), c.contentAfter);
    } else {
      EXPECT_FALSE(emu::files::Exists(u"C:\\f.txt"));
    }
  }
}

TEST(FileIo, OpenErrorsNameWhatIsMissingOrRefused) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Dir", nullptr));
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\file", "x"));
  const struct {
    const char16_t* path;
    DWORD access;
    DWORD disposition;
    DWORD error;
  } cases[] = {
      {u"C:\\Missing\\f.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {u"C:\\file\\f.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},  // a file is no folder
      {u"C:\\Dir", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {u"C:\\", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {u"C:\\Dir\\bad?.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_INVALID_NAME},
      {u"C:\\file", GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
      {u"C:\\file", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},  // truncating needs write access
  };
  for (const auto& c : cases) {
    EXPECT_EQ(open(c.path, c.access, c.disposition), INVALID_HANDLE_VALUE) << emu::files::LinuxPath(c.path);
    EXPECT_EQ(GetLastError(), c.error) << emu::files::LinuxPath(c.path);
  }
}

TEST(FileIo, AHandleOnlyDoesWhatItsAccessAllows) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\f.txt", "abc"));
  HANDLE r = open(u"C:\\f.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  ASSERT_NE(r, INVALID_HANDLE_VALUE);
  // Starts above zero to show that a refused write still reports zero bytes written.
  DWORD n = 5;
  EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(n, 0u);
  CloseHandle(r);
  HANDLE w = open(u"C:\\f.txt", GENERIC_WRITE, OPEN_EXISTING);
  char c;
  EXPECT_FALSE(ReadFile(w, &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(w);
  // Neither the refused write nor opening for writing with OPEN_EXISTING may alter the content.
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\f.txt"), "abc");
  EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x1234), &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileIo, ShareModesOfOpenHandlesAreHonoured) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\f.txt", "abc"));
  HANDLE first = open(u"C:\\f.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  // The other spelling names the same file, so sharing is judged by file and not by the text of
  // the path. Both handles read and both allow reading, so they can coexist.
  HANDLE reader = open(u"C:\\F.TXT", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  // The newcomer would share everything needed, but the handles already open allow only reading,
  // and their share mode counts as well.
  EXPECT_EQ(open(u"C:\\f.txt", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Deleting is blocked too, since neither open handle was given FILE_SHARE_DELETE.
  EXPECT_FALSE(DeleteFileW(u"C:\\f.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(first);
  CloseHandle(reader);
  // Once closed, the file is free again.
  HANDLE w = open(u"C:\\f.txt", GENERIC_WRITE, OPEN_EXISTING);
  EXPECT_NE(w, INVALID_HANDLE_VALUE);
  // This handle shares nothing, so the delete below works only after it is closed.
  CloseHandle(w);
  EXPECT_TRUE(DeleteFileW(u"C:\\f.txt"));
}

}  // namespace

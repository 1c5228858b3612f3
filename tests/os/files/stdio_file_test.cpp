/*
 * Checks text files written and read through CStdioFile against the exact bytes in the emulated
 * file system. The cases cover conversion between UTF-16 strings and ANSI bytes, line ends, the
 * effect of the open flags, and how failures show: Open answers false, while a refused write
 * throws.
 */
#include <gtest/gtest.h>

#include "afx.h"
#include "emu/files.h"

namespace {

TEST(StdioFile, WritesAnsiTextWithCrLfAndReadsItBack) {
  {
    CStdioFile file;
    ASSERT_TRUE(file.Open(u"C:\\log.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    file.WriteString(u"caf\u00e9 \u20ac\n");
    file.WriteString(u"second\nthird");
  }  // the destructor closes
  // On disk é is 0xE9 and € is 0x80, one byte each, and every \n has become \r\n.
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\log.txt"), "caf\xe9 \x80\r\nsecond\r\nthird");
  CStdioFile file;
  ASSERT_TRUE(file.Open(u"C:\\LOG.TXT", CFile::modeRead | CFile::shareDenyNone | CFile::typeText));
  CString line;
  std::vector<std::u16string> lines;
  while (file.ReadString(line)) lines.push_back(line.ToU16String());
  // ReadString drops the line end and still delivers the last line, which has none. The read that
  // then fails leaves the string empty.
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"caf\u00e9 \u20ac", u"second", u"third"}));
  EXPECT_TRUE(line.IsEmpty());
  file.Close();
  EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE);
}

TEST(StdioFile, NoTruncateAppendsAfterSeekToEnd) {
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\log.txt", "one\r\n"));
  CStdioFile file;
  ASSERT_TRUE(file.Open(u"C:\\log.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, u"one");
  // The five bytes are "one" plus CR and LF. Seeking first puts the new text behind them.
  EXPECT_EQ(file.SeekToEnd(), 5u);
  file.WriteString(u"two\n");
  file.Close();
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\log.txt"), "one\r\ntwo\r\n");
  // Without modeNoTruncate, modeCreate empties it.
  ASSERT_TRUE(file.Open(u"C:\\log.txt", CFile::modeCreate | CFile::modeWrite));
  file.Close();
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\log.txt"), "");
}

TEST(StdioFile, OpenFailsOnMissingFilesAndWritesThroughReadHandlesThrow) {
  CStdioFile file;
  EXPECT_FALSE(file.Open(u"C:\\none.txt", CFile::modeRead));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(file.Open(u"C:\\NoDir\\x.txt", CFile::modeCreate | CFile::modeWrite));
  ASSERT_TRUE(emu::files::PutBytes(u"C:\\ro.txt", "x"));
  ASSERT_TRUE(file.Open(u"C:\\ro.txt", CFile::modeRead));
  EXPECT_FALSE(file.Open(u"C:\\ro.txt", CFile::modeRead)) << "already open";
  int cause = -1;
  try {
    file.WriteString(u"y");
  } catch (CFileException* e) {
    // The exception arrives as a pointer that the handler must release with Delete, so the cause
    // is copied out first.
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::accessDenied);
  EXPECT_EQ(emu::files::ReadBytes(u"C:\\ro.txt"), "x");
}

}  // namespace

// The class library's files: CFile over a file handle, and CStdioFile, which
// reads and writes lines of text in the ANSI code page.
#pragma once
#include <string>

#include "afx_except.h"
#include "afx_string.h"
#include "win_types.h"

class CFile {
 public:
  static constexpr UINT modeRead = 0x0000;
  static constexpr UINT modeWrite = 0x0001;
  static constexpr UINT modeReadWrite = 0x0002;
  static constexpr UINT shareCompat = 0x0000;
  static constexpr UINT shareExclusive = 0x0010;
  static constexpr UINT shareDenyWrite = 0x0020;
  static constexpr UINT shareDenyRead = 0x0030;
  static constexpr UINT shareDenyNone = 0x0040;
  static constexpr UINT modeNoInherit = 0x0080;
  static constexpr UINT modeCreate = 0x1000;
  static constexpr UINT modeNoTruncate = 0x2000;
  static constexpr UINT typeText = 0x4000;
  static constexpr UINT typeBinary = 0x8000;

  CFile() = default;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();

  // FALSE (with the last error set) when the file cannot be opened or this one is open already.
  virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags);
  virtual void Close();
  // The new position, which is the file's length; throws CFileException on failure.
  virtual ULONGLONG SeekToEnd();

  HANDLE m_hFile = INVALID_HANDLE_VALUE;

 protected:
  UINT m_openFlags = 0;
};

class CStdioFile : public CFile {
 public:
  // Writes the text; in text mode each "\n" becomes "\r\n". Throws CFileException on failure.
  void WriteString(LPCWSTR lpsz);
  // Reads the next line without its line end; FALSE at the end of the file.
  BOOL ReadString(CString& rString);
  ULONGLONG SeekToEnd() override;
  void Close() override;

 private:
  // Gives back what was read ahead, so the handle's position is the caller's.
  void dropReadAhead();
  std::string m_readAhead;
};

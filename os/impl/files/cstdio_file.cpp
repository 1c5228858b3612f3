/*
 * Reads and writes lines of text over a file handle, converting between UTF-16 in memory and
 * CP_ACP bytes on disk. Reading fetches chunks into m_readAhead, so the handle's pointer can stand
 * beyond the last line returned. Writing first moves the pointer back over those unread bytes,
 * while seeking to the end and closing just discard them.
 */
#include "afx_file.h"
#include "files/file_error.h"
#include "win_error.h"
#include "win_file.h"
#include "win_kernel.h"
#include "win_string.h"

void CStdioFile::WriteString(LPCWSTR lpsz) {
  if (m_hFile == INVALID_HANDLE_VALUE) emu::files_impl::ThrowFileError(ERROR_INVALID_HANDLE);
  if (lpsz == nullptr) AfxThrowInvalidArgException();
  dropReadAhead();
  std::u16string text(lpsz, wcslen16(lpsz));
  // Outside binary mode each '\n' gains a '\r' in front, so "a\nb" is written as "a\r\nb".
  if (!(m_openFlags & typeBinary)) {
    std::u16string crlf;
    for (char16_t c : text) {
      if (c == u'\n') crlf += u'\r';
      crlf += c;
    }
    text.swap(crlf);
  }
  if (text.empty()) return;
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  DWORD written = 0;
  if (!WriteFile(m_hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    emu::files_impl::ThrowFileError(GetLastError());
  if (written != bytes.size()) emu::files_impl::ThrowFileError(ERROR_WRITE_FAULT);
}

BOOL CStdioFile::ReadString(CString& rString) {
  if (m_hFile == INVALID_HANDLE_VALUE) emu::files_impl::ThrowFileError(ERROR_INVALID_HANDLE);
  size_t newline = m_readAhead.find('\n');
  while (newline == std::string::npos) {
    char chunk[512];
    DWORD n = 0;
    if (!ReadFile(m_hFile, chunk, sizeof chunk, &n, nullptr)) emu::files_impl::ThrowFileError(GetLastError());
    if (n == 0) break;
    m_readAhead.append(chunk, n);
    newline = m_readAhead.find('\n');
  }
  // An empty buffer after the loop means end of file. A blank line still has its '\n' here, so it
  // returns TRUE with an empty string.
  if (m_readAhead.empty()) {
    rString.Empty();
    return FALSE;
  }
  std::string line = m_readAhead.substr(0, newline);
  // A last line without '\n' takes the whole buffer.
  m_readAhead.erase(0, newline == std::string::npos ? std::string::npos : newline + 1);
  if (!(m_openFlags & typeBinary) && !line.empty() && line.back() == '\r') line.pop_back();
  std::u16string text;
  if (!line.empty()) {
    const int n = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
    text.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), text.data(), n);
  }
  rString = CString(text);
  return TRUE;
}

ULONGLONG CStdioFile::SeekToEnd() {
  m_readAhead.clear();
  return CFile::SeekToEnd();
}

void CStdioFile::Close() {
  m_readAhead.clear();
  CFile::Close();
}

void CStdioFile::dropReadAhead() {
  if (m_readAhead.empty()) return;
  // With "ab\ncd" read and "ab" returned, "cd" is left over, so the pointer goes from 5 back to 3.
  const LONG back = -static_cast<LONG>(m_readAhead.size());
  m_readAhead.clear();
  SetFilePointer(m_hFile, back, nullptr, FILE_CURRENT);
}

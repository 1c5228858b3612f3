// UTF-16 text helpers and the ANSI code page. The ANSI code page of the
// emulated system is Windows-1252.
#pragma once
#include <string>
#include <string_view>
#include "win_types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Code pages: CP_ACP (or 1252) and CP_UTF8. A count of -1 means the text runs to
// its NUL, which is then converted and counted too; an output size of 0 asks
// for the size needed. A short output fails with ERROR_INSUFFICIENT_BUFFER.
// UTF-8 input that is not well formed becomes U+FFFD, or fails with
// ERROR_NO_UNICODE_TRANSLATION under MB_ERR_INVALID_CHARS; a lone surrogate
// written as UTF-8 becomes U+FFFD likewise. A character that Windows-1252 cannot
// show becomes the default character ('?' unless lpDefaultChar names one) and
// sets *lpUsedDefaultChar; each unit of a surrogate pair counts as one such
// character. For CP_UTF8 lpDefaultChar and lpUsedDefaultChar must be null.

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);
UINT GetACP();

// Length of a NUL-terminated UTF-16 text.
size_t wcslen16(const WCHAR* s);
// Length up to the first NUL, never past max units: for texts from outside.
size_t wcsnlen16(const WCHAR* s, size_t max);
// Ordinal compare ignoring case for the letters of Windows-1252 (ASCII, Latin-1 and
// the few of its 0x80 row), comparing upper case as Windows file and key names compare.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
std::u16string ToUpper(std::u16string_view s);
std::u16string ToLower(std::u16string_view s);

// Conversions for the boundary with Linux (paths, console, state files): UTF-8 both ways.
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);

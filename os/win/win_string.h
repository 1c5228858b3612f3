// UTF-16 text helpers and the ANSI code page. The ANSI code page of the
// emulated system is Windows-1252.
#pragma once
#include <string>
#include <string_view>
#include "win_types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define MB_ERR_INVALID_CHARS 0x00000008

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);
UINT GetACP();

// Length of a NUL-terminated UTF-16 text.
size_t wcslen16(const WCHAR* s);
// Length up to the first NUL, never past max units: for texts from outside.
size_t wcsnlen16(const WCHAR* s, size_t max);
// Ordinal compare ignoring case for ASCII and Latin-1 letters, as Windows file and key names compare.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
std::u16string ToUpper(std::u16string_view s);

// Conversions for the boundary with Linux (paths, console, state files): UTF-8 both ways.
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);

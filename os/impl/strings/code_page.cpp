#include <cstring>
#include <string>

#include "strings/cp1252.h"
#include "strings/utf8.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_string.h"

namespace {

constexpr UINT kAnsiCodePage = 1252;

bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == kAnsiCodePage; }

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Copies a finished conversion out, or answers its size when capacity is 0.
template <class Unit>
int Deliver(const std::basic_string<Unit>& converted, Unit* out, int capacity) {
  if (converted.size() > static_cast<size_t>(INT32_MAX)) return Fail(ERROR_ARITHMETIC_OVERFLOW);
  int size = static_cast<int>(converted.size());
  if (capacity == 0) return size;
  if (size > capacity) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, converted.data(), converted.size() * sizeof(Unit));
  return size;
}

}  // namespace

UINT GetACP() { return kAnsiCodePage; }

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  if (!IsAnsi(CodePage) && CodePage != CP_UTF8) return Fail(ERROR_INVALID_PARAMETER);
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (lpWideCharStr == nullptr && cchWideChar != 0) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))
    return Fail(ERROR_INVALID_PARAMETER);
  DWORD allowed = CodePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : MB_ERR_INVALID_CHARS | MB_PRECOMPOSED;
  if ((dwFlags & ~allowed) != 0) return Fail(ERROR_INVALID_FLAGS);

  size_t inLength = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  std::string_view in(lpMultiByteStr, inLength);
  std::u16string converted;
  if (CodePage == CP_UTF8) {
    if (!emu::strings::DecodeUtf8(in, (dwFlags & MB_ERR_INVALID_CHARS) != 0, converted))
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    converted.reserve(in.size());
    for (char c : in) converted.push_back(emu::strings::Cp1252ToUnit(static_cast<unsigned char>(c)));
  }
  return Deliver(converted, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (!IsAnsi(CodePage) && CodePage != CP_UTF8) return Fail(ERROR_INVALID_PARAMETER);
  if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (lpMultiByteStr == nullptr && cbMultiByte != 0) ||
      static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))
    return Fail(ERROR_INVALID_PARAMETER);
  if (CodePage == CP_UTF8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  DWORD allowed = CodePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  if ((dwFlags & ~allowed) != 0) return Fail(ERROR_INVALID_FLAGS);

  size_t inLength = cchWideChar == -1 ? wcslen16(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
  std::u16string_view in(lpWideCharStr, inLength);
  std::string converted;
  if (CodePage == CP_UTF8) {
    if (!emu::strings::EncodeUtf8(in, (dwFlags & WC_ERR_INVALID_CHARS) != 0, converted))
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    char fallback = lpDefaultChar != nullptr ? *lpDefaultChar : '?';
    bool usedDefault = false;
    converted.reserve(in.size());
    for (WCHAR unit : in) {
      int byte = emu::strings::UnitToCp1252(unit);
      if (byte < 0) usedDefault = true;
      converted.push_back(byte < 0 ? fallback : static_cast<char>(byte));
    }
    if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  }
  return Deliver(converted, lpMultiByteStr, cbMultiByte);
}

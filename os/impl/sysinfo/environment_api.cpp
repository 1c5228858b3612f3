#include "sysinfo/system_facts.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_string.h"

DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize) {
  if (lpName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto value = emu::sysinfo_impl::Environment(std::u16string_view(lpName, wcsnlen16(lpName, 32767)));
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  // A short buffer gets nothing and learns the size needed, the NUL included.
  if (lpBuffer == nullptr || nSize <= value->size()) return static_cast<DWORD>(value->size() + 1);
  value->copy(lpBuffer, value->size());
  lpBuffer[value->size()] = 0;
  return static_cast<DWORD>(value->size());
}

DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize) {
  if (lpSrc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string_view src(lpSrc, wcsnlen16(lpSrc, 32767));
  std::u16string out;
  size_t at = 0;
  while (at < src.size()) {
    const size_t open = src.find(u'%', at);
    const size_t close = open == std::u16string_view::npos ? open : src.find(u'%', open + 1);
    if (close == std::u16string_view::npos) {
      out += src.substr(at);
      break;
    }
    out += src.substr(at, open - at);
    const auto name = src.substr(open + 1, close - open - 1);
    const auto value = name.empty() ? std::nullopt : emu::sysinfo_impl::Environment(name);
    if (value) {
      out += *value;
      at = close + 1;
    } else {
      // An unknown name stays as written; its closing % may open the next one.
      out += src.substr(open, close - open);
      at = close;
    }
  }
  const DWORD needed = static_cast<DWORD>(out.size() + 1);
  if (lpDst != nullptr && nSize >= needed) {
    out.copy(lpDst, out.size());
    lpDst[out.size()] = 0;
  }
  return needed;
}

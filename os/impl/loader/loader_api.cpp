/*
 * Exposes the module table through the Win32 loader calls. Arguments are checked and converted
 * here, while the table does the searching, counting and attaching. Load and Free set the last
 * error themselves; for the other lookups it is set here.
 */
#include "loader/module_table.h"
#include "win_error.h"
#include "win_kernel.h"
#include "win_loader.h"
#include "win_string.h"

using emu::loader_impl::ModuleTable;

namespace {

// Reads at most 32767 characters, so a string without a terminator is not followed further than
// that.
std::u16string text(LPCWSTR s) { return std::u16string(s, wcsnlen16(s, 32767)); }

}  // namespace

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (lpLibFileName == nullptr || hFile != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return ModuleTable::Instance().Load(text(lpLibFileName), dwFlags);
}

BOOL FreeLibrary(HMODULE hLibModule) { return ModuleTable::Instance().Free(hLibModule); }

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  // Ordinals (a name pointer below 64K) are not exported by any module here.
  if (reinterpret_cast<UINT_PTR>(lpProcName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  DWORD error = 0;
  void* p = ModuleTable::Instance().Export(hModule, lpProcName, error);
  if (!p) {
    SetLastError(error);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(p);
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  if (lpModuleName == nullptr) return ModuleTable::Instance().ProcessModule();
  // The handle comes without a reference, so the caller must not balance it with FreeLibrary.
  HMODULE h = ModuleTable::Instance().Find(text(lpModuleName));
  if (!h) SetLastError(ERROR_MOD_NOT_FOUND);
  return h;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::u16string path;
  if (!ModuleTable::Instance().PathOf(hModule, path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (lpFilename == nullptr || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A short buffer gets the path cut to fit, still terminated, and the error.
  if (path.size() >= nSize) {
    path.copy(lpFilename, nSize - 1);
    lpFilename[nSize - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  path.copy(lpFilename, path.size());
  lpFilename[path.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

BOOL DisableThreadLibraryCalls(HMODULE hLibModule) {
  // No module here receives thread notifications, so there is nothing to turn off.
  if (!ModuleTable::Instance().IsModule(hLibModule) || hLibModule == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

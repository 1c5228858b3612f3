// The shell's special folders. They are answered as existing, as a Windows
// installation has them; asking to create one creates it on the emulated drive.
#include <map>
#include <mutex>

#include "emu/machine.h"
#include "emu/shell.h"
#include "win_error.h"
#include "win_file.h"
#include "win_kernel.h"
#include "win_shell.h"

namespace emu::shell {
namespace {

std::map<int, std::u16string> defaultFolders() {
  return {
      {CSIDL_PERSONAL, u"C:\\Users\\User\\Documents"},
      {CSIDL_APPDATA, u"C:\\Users\\User\\AppData\\Roaming"},
      {CSIDL_LOCAL_APPDATA, u"C:\\Users\\User\\AppData\\Local"},
      {CSIDL_COMMON_APPDATA, u"C:\\ProgramData"},
      {CSIDL_WINDOWS, u"C:\\Windows"},
      {CSIDL_SYSTEM, u"C:\\Windows\\System32"},
      {CSIDL_PROGRAM_FILES, u"C:\\Program Files"},
      {CSIDL_PROGRAM_FILESX86, u"C:\\Program Files (x86)"},
  };
}

struct Folders {
  std::mutex lock;
  std::map<int, std::u16string> paths = defaultFolders();
  std::map<int, HRESULT> failures;
};

Folders& folders() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Folders& f = *new Folders;
  return f;
}

void reset() {
  auto& f = folders();
  std::lock_guard g(f.lock);
  f.paths = defaultFolders();
  f.failures.clear();
}

struct Registrar {
  Registrar() { RegisterArea({"shell", 40, reset, nullptr, nullptr}); }
} registrar;

bool isFullPath(std::u16string_view path) {
  return path.size() >= 3 && path[1] == u':' && path[2] == u'\\' &&
         ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

// Creates every missing folder of a full path; ERROR_SUCCESS or the failing step's error.
DWORD CreateFolderPath(std::u16string_view path) {
  for (size_t end = 3; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != u'\\') continue;
    std::u16string prefix(path.substr(0, end));
    if (prefix.back() == u'\\') continue;
    DWORD attributes = GetFileAttributesW(prefix.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!CreateDirectoryW(prefix.c_str(), nullptr)) return GetLastError();
  }
  return ERROR_SUCCESS;
}

// The folder's path, created when asked; a failure as an HRESULT.
HRESULT LookUp(int csidl, bool create, std::u16string* path) {
  {
    auto& f = folders();
    std::lock_guard g(f.lock);
    auto failure = f.failures.find(csidl);
    if (failure != f.failures.end()) return failure->second;
    auto it = f.paths.find(csidl);
    if (it == f.paths.end()) return E_INVALIDARG;
    *path = it->second;
  }
  if (path->size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  if (create && isFullPath(*path))
    if (DWORD error = CreateFolderPath(*path)) return HRESULT_FROM_WIN32(error);
  return S_OK;
}

}  // namespace

void SetFolderPath(int csidl, std::u16string path) {
  auto& f = folders();
  std::lock_guard g(f.lock);
  f.paths[csidl] = std::move(path);
}

std::u16string FolderPath(int csidl) {
  auto& f = folders();
  std::lock_guard g(f.lock);
  auto it = f.paths.find(csidl);
  return it == f.paths.end() ? std::u16string() : it->second;
}

void FailFolder(int csidl, HRESULT hr) {
  auto& f = folders();
  std::lock_guard g(f.lock);
  if (hr == S_OK)
    f.failures.erase(csidl);
  else
    f.failures[csidl] = hr;
}

}  // namespace emu::shell

namespace {

HRESULT folderInto(int csidl, bool create, LPWSTR pszPath) {
  std::u16string path;
  HRESULT hr = emu::shell::LookUp(csidl & ~CSIDL_FLAG_MASK, create || (csidl & CSIDL_FLAG_CREATE), &path);
  if (FAILED(hr)) path.clear();
  path.copy(pszPath, path.size());
  pszPath[path.size()] = 0;
  return hr;
}

}  // namespace

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR pszPath, int csidl, BOOL fCreate) {
  if (!pszPath) return FALSE;
  return SUCCEEDED(folderInto(csidl, fCreate, pszPath)) ? TRUE : FALSE;
}

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD dwFlags, LPWSTR pszPath) {
  if (!pszPath || dwFlags > SHGFP_TYPE_DEFAULT) return E_INVALIDARG;
  return folderInto(csidl, false, pszPath);
}

int SHCreateDirectory(HWND, LPCWSTR pszPath) {
  if (!pszPath || !emu::shell::isFullPath(pszPath)) return ERROR_BAD_PATHNAME;
  DWORD attributes = GetFileAttributesW(pszPath);
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
  return static_cast<int>(emu::shell::CreateFolderPath(pszPath));
}

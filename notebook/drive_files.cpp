/*
 * Writes a whole file to a drive path, creating its missing parent folders first.
 */
#include "drive_files.h"

#include "windows.h"

namespace notebook {

bool PutFile(std::u16string_view path, std::string_view content) {
  // Every folder above the file, from the drive down; existing ones are fine.
  for (size_t sep = path.find(u'\\', 3); sep != std::u16string_view::npos; sep = path.find(u'\\', sep + 1)) {
    // The search starts at 3 to skip the root: C:\a\b.txt creates only C:\a.
    const std::u16string folder(path.substr(0, sep));
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  const std::u16string file(path);
  HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_DATA, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(h);
  // A size cut by the DWORD cast or a short write fails this comparison.
  return ok && written == content.size();
}

}  // namespace notebook

/*
 * Drops named exports from a table and builds paths in the system directory.
 */
#include "library_component.h"

#include "windows.h"

namespace notebook {

std::map<std::string, void*> ExportsWithout(std::map<std::string, void*> exports,
                                            const std::vector<std::string>& missing) {
  for (const auto& name : missing) exports.erase(name);
  return exports;
}

std::u16string SystemLibraryPath(std::u16string_view fileName) {
  WCHAR directory[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, not a length written, so it counts as no
  // directory.
  return std::u16string(directory, length < MAX_PATH ? length : 0) + u"\\" + std::u16string(fileName);
}

}  // namespace notebook

// Puts the notebook's files on the emulated drive through the platform's file calls.
#pragma once
#include <string>
#include <string_view>

namespace notebook {

// Creates the folders of path as needed and writes the file; false when any step fails.
bool PutFile(std::u16string_view path, std::string_view content);

}  // namespace notebook

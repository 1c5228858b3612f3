// Puts the notebook's files on the emulated drive through the platform's file calls.
#pragma once
#include <string>
#include <string_view>

namespace notebook {

// Whether setting up a component writes its files on the drive, or keeps the
// drive as it is (a loaded machine brings its files along, edits included).
enum class Files { Put, Keep };

// Creates the folders of path as needed and writes the file; false when any step fails.
bool PutFile(std::u16string_view path, std::string_view content);

}  // namespace notebook

// The files area's test face: put and read files on drive C: by Windows path.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace emu::files {

// Writes the file, creating the folders above it; false when the path cannot be on drive C:.
bool PutBytes(std::u16string_view path, std::string_view bytes);
// Text goes to the file in the ANSI code page (Windows-1252), as the system's text files are.
bool PutText(std::u16string_view path, std::u16string_view text);
std::optional<std::string> ReadBytes(std::u16string_view path);
std::optional<std::u16string> ReadText(std::u16string_view path);
// True for files and folders.
bool Exists(std::u16string_view path);
// Where the path lives (or would live) in the drive folder; empty when it cannot be on drive C:.
std::filesystem::path LinuxPath(std::u16string_view path);

}  // namespace emu::files

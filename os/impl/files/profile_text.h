// An .ini file as lines, kept in the encoding it was read in.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "win_types.h"

namespace emu::files_impl {

struct ProfileText {
  std::vector<std::u16string> lines;
  bool utf16 = false;
  bool existed = false;
};

// A bare file name lives in the Windows directory.
std::u16string ProfilePath(LPCWSTR fileName);
// Empty (existed false) when the file is missing.
ProfileText ReadProfile(const std::u16string& path);
// False with the last error set.
bool WriteProfile(const std::u16string& path, const ProfileText& text);

std::u16string Trim(std::u16string_view s);
// The section name when the line is "[name]".
std::optional<std::u16string> SectionOf(const std::u16string& line);
// The key and value when the line is "key=value" (both trimmed).
std::optional<std::pair<std::u16string, std::u16string>> EntryOf(const std::u16string& line);

}  // namespace emu::files_impl

// Full key paths: a hive and the names below it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emu::registry_impl {

enum class Hive { LocalMachine, CurrentUser };

struct KeyPath {
  Hive hive = Hive::LocalMachine;
  std::vector<std::u16string> names;
};

std::u16string_view HiveName(Hive hive);
// "HKEY_LOCAL_MACHINE\SOFTWARE\..." with the names as given.
std::u16string FormatPath(const KeyPath& path);
// Accepts the full hive names and the short forms HKLM and HKCU, in any case;
// a trailing backslash is allowed. Nullopt for other roots and empty names.
std::optional<KeyPath> ParseFullPath(std::u16string_view text);
// Appends a relative key name as RegOpenKeyExW takes it; false when it is
// malformed (a leading backslash or an empty name inside).
bool AppendSubKey(KeyPath& path, std::u16string_view subKey);
// The 32-bit view of HKLM\SOFTWARE lives under HKLM\SOFTWARE\WOW6432Node.
void RedirectTo32BitView(KeyPath& path);
bool SamePath(const KeyPath& a, const KeyPath& b);
// True when inner lies at or below outer.
bool IsWithin(const KeyPath& inner, const KeyPath& outer);

}  // namespace emu::registry_impl

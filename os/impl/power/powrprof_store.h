// The registry store behind the power-scheme library: key names and paths,
// the schemes and the catalog, and the value lookups every export shares.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emu/powrprof.h"

namespace emu::powrprof_impl {

// "381b4222-f694-41f0-9685-ff5bb260df2e": the key name Windows gives a GUID.
std::u16string KeyName(const GUID& guid);
std::optional<GUID> ParseKeyName(std::u16string_view name);

std::u16string SchemeKey(const GUID& scheme);
bool SchemeExists(const GUID& scheme);
// In the registry's enumeration order.
std::vector<GUID> Schemes();
std::optional<GUID> ActiveScheme();
// The catalog's subgroups, and a subgroup's settings, in enumeration order.
std::vector<GUID> CatalogSubgroups();
std::vector<GUID> CatalogSettings(const GUID& subgroup);

// A null subgroup means the settings outside any subgroup.
const GUID& SubgroupOrNone(const GUID* subgroup);

std::optional<DWORD> ReadDword(std::u16string_view key, std::u16string_view name);
// The text up to its first NUL, bounded by the value's size.
std::optional<std::u16string> ReadText(std::u16string_view key, std::u16string_view name);
std::vector<std::u16string> SubKeyNames(std::u16string_view key);

// "<setting>\PossibleValues\<index>".
std::u16string PossibleValueKey(std::u16string_view settingKey, ULONG index);

std::u16string_view LineValueName(powrprof::Line line);
// The scheme's own value, else its default; nullopt when there is neither.
std::optional<DWORD> EffectiveValue(powrprof::Line line, const GUID& scheme, const GUID& subgroup, const GUID& setting);

// Copies a text with its terminating NUL, or a record, to a caller's buffer
// by the library's rules: a null buffer asks for the size; a short one gets
// ERROR_MORE_DATA and the size.
DWORD CopyOut(const void* data, DWORD size, UCHAR* buffer, LPDWORD bufferSize);
DWORD CopyTextOut(const std::u16string& text, UCHAR* buffer, LPDWORD bufferSize);

// Copies a key with all its values and subkeys; false when the source does not open.
bool CopyKeyTree(std::u16string_view from, std::u16string_view to);

}  // namespace emu::powrprof_impl

// Where the battery-life mode keeps its per-user values, and a reader of one
// DWORD that tells a missing value from a stored one.
#pragma once
#include <cstring>
#include <optional>
#include <string_view>

#include "emu/registry.h"
#include "windows.h"

namespace battery_life_registry {

inline constexpr char16_t kUserEbl[] = u"HKEY_CURRENT_USER\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife";
inline constexpr char16_t kUserOriginal[] =
    u"HKEY_CURRENT_USER\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife\\Original";
inline constexpr char16_t kUserResult[] =
    u"HKEY_CURRENT_USER\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ExtremeBatteryLife\\Result";

inline std::optional<DWORD> Dword(std::u16string_view key, std::u16string_view name) {
  const auto value = emu::registry::GetValue(key, name);
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  DWORD word = 0;
  std::memcpy(&word, value->data.data(), 4);
  return word;
}

}  // namespace battery_life_registry

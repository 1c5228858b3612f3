#include <optional>
#include <string>

#include "emu/power.h"
#include "emu/registry.h"
#include "win_guid.h"
#include "win_string.h"

namespace emu::power {
namespace {

// The key name Windows gives a scheme: lower case, no braces.
std::optional<std::u16string> schemeName(std::u16string_view guidText) {
  if (guidText.size() == 38 && guidText.front() == u'{' && guidText.back() == u'}')
    guidText = guidText.substr(1, 36);
  std::u16string text(guidText);
  GUID parsed;
  if (text.size() != 36 || UuidFromStringW(text.c_str(), &parsed) != 0) return std::nullopt;
  return ToLower(text);
}

std::u16string schemeKey(const std::u16string& name) { return std::u16string(kPowerSchemesKey) + u"\\" + name; }

}  // namespace

void InstallDefaultSchemes() {
  AddScheme(kBalancedScheme, u"Balanced", u"Balances performance against energy use on capable hardware.");
  AddScheme(kPowerSaverScheme, u"Power saver", u"Saves energy by lowering the computer's performance where it can.");
  AddScheme(kHighPerformanceScheme, u"High performance", u"Favours performance, at the cost of more energy.");
  SetActiveScheme(kBalancedScheme);
}

bool AddScheme(std::u16string_view guidText, std::u16string_view friendlyName, std::u16string_view description) {
  auto name = schemeName(guidText);
  if (!name) return false;
  const auto key = schemeKey(*name);
  return registry::CreateKey(key) && registry::SetString(key, u"FriendlyName", friendlyName) &&
         registry::SetString(key, u"Description", description);
}

bool RemoveScheme(std::u16string_view guidText) {
  auto name = schemeName(guidText);
  return name && registry::DeleteKeyTree(schemeKey(*name));
}

bool SetActiveScheme(std::u16string_view guidText) {
  auto name = schemeName(guidText);
  return name && registry::SetString(kPowerSchemesKey, u"ActivePowerScheme", *name);
}

}  // namespace emu::power

#include "powrprof_store.h"

#include <cstring>
#include <string>

#include "emu/power.h"
#include "emu/registry.h"
#include "win_error.h"
#include "win_registry.h"
#include "win_string.h"

namespace emu::powrprof_impl {
namespace {

constexpr std::u16string_view kMachinePrefix = u"HKEY_LOCAL_MACHINE\\";
constexpr std::u16string_view kDefaultsKey = u"DefaultPowerSchemeValues";

std::u16string MachineRelative(std::u16string_view key) {
  return std::u16string(key.substr(key.rfind(kMachinePrefix, 0) == 0 ? kMachinePrefix.size() : 0));
}

std::vector<GUID> GuidSubKeys(std::u16string_view key) {
  std::vector<GUID> guids;
  for (const auto& name : SubKeyNames(key))
    if (auto guid = ParseKeyName(name)) guids.push_back(*guid);
  return guids;
}

class OpenKey {
 public:
  OpenKey(std::u16string_view key, REGSAM access) {
    const std::u16string relative = MachineRelative(key);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, relative.c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::u16string KeyName(const GUID& guid) {
  WCHAR text[40] = {};
  StringFromGUID2(guid, text, 40);
  return ToLower(std::u16string_view(text + 1, 36));
}

std::optional<GUID> ParseKeyName(std::u16string_view name) {
  if (name.size() != 36) return std::nullopt;
  const std::u16string text(name);
  GUID guid;
  if (UuidFromStringW(text.c_str(), &guid) != 0) return std::nullopt;
  return guid;
}

std::u16string SchemeKey(const GUID& scheme) { return std::u16string(power::kPowerSchemesKey) + u"\\" + KeyName(scheme); }

bool SchemeExists(const GUID& scheme) { return registry::KeyExists(SchemeKey(scheme)); }

std::vector<GUID> Schemes() { return GuidSubKeys(power::kPowerSchemesKey); }

std::optional<GUID> ActiveScheme() {
  auto text = ReadText(power::kPowerSchemesKey, u"ActivePowerScheme");
  return text ? ParseKeyName(*text) : std::nullopt;
}

std::vector<GUID> CatalogSubgroups() { return GuidSubKeys(powrprof::kPowerSettingsKey); }

std::vector<GUID> CatalogSettings(const GUID& subgroup) { return GuidSubKeys(powrprof::SubgroupKey(subgroup)); }

const GUID& SubgroupOrNone(const GUID* subgroup) { return subgroup ? *subgroup : NO_SUBGROUP_GUID; }

std::optional<DWORD> ReadDword(std::u16string_view key, std::u16string_view name) {
  auto value = registry::GetValue(key, name);
  if (!value || value->type != REG_DWORD || value->data.size() != sizeof(DWORD)) return std::nullopt;
  DWORD v;
  std::memcpy(&v, value->data.data(), sizeof v);
  return v;
}

std::optional<std::u16string> ReadText(std::u16string_view key, std::u16string_view name) {
  auto value = registry::GetValue(key, name);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::nullopt;
  std::u16string text(value->data.size() / sizeof(WCHAR), u'\0');
  std::memcpy(text.data(), value->data.data(), text.size() * sizeof(WCHAR));
  if (const auto end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  return text;
}

std::vector<std::u16string> SubKeyNames(std::u16string_view key) {
  std::vector<std::u16string> names;
  OpenKey k(key, KEY_ENUMERATE_SUB_KEYS);
  if (!k.get()) return names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD size = 256;
    if (RegEnumKeyExW(k.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

std::u16string PossibleValueKey(std::u16string_view settingKey, ULONG index) {
  std::u16string key = std::u16string(settingKey) + u"\\PossibleValues\\";
  for (char c : std::to_string(index)) key += static_cast<char16_t>(c);
  return key;
}

std::u16string_view LineValueName(powrprof::Line line) {
  return line == powrprof::Line::Ac ? u"ACSettingIndex" : u"DCSettingIndex";
}

std::optional<DWORD> EffectiveValue(powrprof::Line line, const GUID& scheme, const GUID& subgroup,
                                    const GUID& setting) {
  const std::u16string catalogKey = powrprof::SettingKey(subgroup, setting);
  if (!SchemeExists(scheme) || !registry::KeyExists(catalogKey)) return std::nullopt;
  const auto name = LineValueName(line);
  if (auto own = ReadDword(powrprof::SchemeSettingKey(scheme, subgroup, setting), name)) return own;
  const std::u16string defaults = catalogKey + u"\\" + std::u16string(kDefaultsKey) + u"\\";
  if (auto byScheme = ReadDword(defaults + KeyName(scheme), name)) return byScheme;
  return ReadDword(defaults + KeyName(GUID_TYPICAL_POWER_SAVINGS), name);
}

DWORD CopyOut(const void* data, DWORD size, UCHAR* buffer, LPDWORD bufferSize) {
  if (!bufferSize) return ERROR_INVALID_PARAMETER;
  if (!buffer) {
    *bufferSize = size;
    return ERROR_SUCCESS;
  }
  if (*bufferSize < size) {
    *bufferSize = size;
    return ERROR_MORE_DATA;
  }
  std::memcpy(buffer, data, size);
  *bufferSize = size;
  return ERROR_SUCCESS;
}

DWORD CopyTextOut(const std::u16string& text, UCHAR* buffer, LPDWORD bufferSize) {
  return CopyOut(text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)), buffer, bufferSize);
}

bool CopyKeyTree(std::u16string_view from, std::u16string_view to) {
  OpenKey source(from, KEY_READ);
  if (!source.get() || !registry::CreateKey(to)) return false;
  for (DWORD i = 0;; ++i) {
    WCHAR name[16384];
    DWORD nameSize = 16384;
    DWORD type = 0;
    DWORD dataSize = 0;
    if (RegEnumValueW(source.get(), i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(dataSize);
    nameSize = 16384;
    if (RegEnumValueW(source.get(), i, name, &nameSize, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS)
      return false;
    data.resize(dataSize);
    registry::SetValue(to, std::u16string_view(name, nameSize), type, std::move(data));
  }
  for (const auto& sub : SubKeyNames(from)) {
    const std::u16string tail = u"\\" + sub;
    if (!CopyKeyTree(std::u16string(from) + tail, std::u16string(to) + tail)) return false;
  }
  return true;
}

}  // namespace emu::powrprof_impl

namespace emu::powrprof {

using namespace powrprof_impl;

std::u16string SubgroupKey(const GUID& subgroup) { return std::u16string(kPowerSettingsKey) + u"\\" + KeyName(subgroup); }

std::u16string SettingKey(const GUID& subgroup, const GUID& setting) {
  return SubgroupKey(subgroup) + u"\\" + KeyName(setting);
}

std::u16string SchemeSettingKey(const GUID& scheme, const GUID& subgroup, const GUID& setting) {
  return SchemeKey(scheme) + u"\\" + KeyName(subgroup) + u"\\" + KeyName(setting);
}

std::optional<DWORD> SchemeValue(Line line, const GUID& scheme, const GUID& subgroup, const GUID& setting) {
  return EffectiveValue(line, scheme, subgroup, setting);
}

bool SetSchemeValue(Line line, const GUID& scheme, const GUID& subgroup, const GUID& setting, DWORD value) {
  return SchemeExists(scheme) &&
         registry::SetDword(SchemeSettingKey(scheme, subgroup, setting), LineValueName(line), value);
}

}  // namespace emu::powrprof

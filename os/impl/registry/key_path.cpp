#include "registry/key_path.h"

#include "registry/name_compare.h"

namespace emu::registry_impl {
namespace {

constexpr std::u16string_view kSoftware = u"SOFTWARE";
constexpr std::u16string_view kWow64Node = u"WOW6432Node";

std::optional<Hive> HiveFromName(std::u16string_view name) {
  if (NamesEqual(name, u"HKEY_LOCAL_MACHINE") || NamesEqual(name, u"HKLM")) return Hive::LocalMachine;
  if (NamesEqual(name, u"HKEY_CURRENT_USER") || NamesEqual(name, u"HKCU")) return Hive::CurrentUser;
  return std::nullopt;
}

}  // namespace

std::u16string_view HiveName(Hive hive) {
  return hive == Hive::LocalMachine ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

std::u16string FormatPath(const KeyPath& path) {
  std::u16string text(HiveName(path.hive));
  for (const auto& name : path.names) {
    text += u'\\';
    text += name;
  }
  return text;
}

std::optional<KeyPath> ParseFullPath(std::u16string_view text) {
  size_t slash = text.find(u'\\');
  auto hive = HiveFromName(text.substr(0, slash));
  if (!hive) return std::nullopt;
  KeyPath path{*hive, {}};
  if (slash == std::u16string_view::npos) return path;
  if (!AppendSubKey(path, text.substr(slash + 1))) return std::nullopt;
  return path;
}

bool AppendSubKey(KeyPath& path, std::u16string_view subKey) {
  if (subKey.empty()) return true;
  if (subKey.front() == u'\\') return false;
  while (!subKey.empty() && subKey.back() == u'\\') subKey.remove_suffix(1);
  size_t start = 0;
  while (start <= subKey.size()) {
    size_t end = subKey.find(u'\\', start);
    if (end == std::u16string_view::npos) end = subKey.size();
    if (end == start) return false;
    path.names.emplace_back(subKey.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

void RedirectTo32BitView(KeyPath& path) {
  if (path.hive != Hive::LocalMachine || path.names.empty() || !NamesEqual(path.names[0], kSoftware)) return;
  if (path.names.size() > 1 && NamesEqual(path.names[1], kWow64Node)) return;
  path.names.insert(path.names.begin() + 1, std::u16string(kWow64Node));
}

bool IsWithin(const KeyPath& inner, const KeyPath& outer) {
  if (inner.hive != outer.hive || inner.names.size() < outer.names.size()) return false;
  for (size_t i = 0; i < outer.names.size(); ++i)
    if (!NamesEqual(inner.names[i], outer.names[i])) return false;
  return true;
}

bool SamePath(const KeyPath& a, const KeyPath& b) {
  return a.names.size() == b.names.size() && IsWithin(a, b);
}

}  // namespace emu::registry_impl

#include "sysinfo/system_facts.h"

#include "emu/machine.h"
#include "win_string.h"

namespace emu::sysinfo_impl {

Facts DefaultFacts() {
  Facts f;
  // On line power with a full battery: what a docked notebook reports.
  f.power.ACLineStatus = 1;
  f.power.BatteryFlag = 1;  // high
  f.power.BatteryLifePercent = 100;
  f.power.SystemStatusFlag = 0;
  f.power.BatteryLifeTime = 0xFFFFFFFFu;  // unknown while charging
  f.power.BatteryFullLifeTime = 0xFFFFFFFFu;
  const std::pair<const char16_t*, const char16_t*> vars[] = {
      {u"SystemRoot", u"C:\\Windows"},
      {u"windir", u"C:\\Windows"},
      {u"SystemDrive", u"C:"},
      {u"ProgramFiles", u"C:\\Program Files"},
      {u"ProgramFiles(x86)", u"C:\\Program Files (x86)"},
      {u"ProgramData", u"C:\\ProgramData"},
      {u"ALLUSERSPROFILE", u"C:\\ProgramData"},
      {u"USERPROFILE", u"C:\\Users\\User"},
      {u"APPDATA", u"C:\\Users\\User\\AppData\\Roaming"},
      {u"LOCALAPPDATA", u"C:\\Users\\User\\AppData\\Local"},
      {u"TEMP", u"C:\\Users\\User\\AppData\\Local\\Temp"},
      {u"TMP", u"C:\\Users\\User\\AppData\\Local\\Temp"},
  };
  for (const auto& [name, value] : vars) f.environment[ToUpper(name)] = {name, value};
  return f;
}

std::mutex& FactsLock() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static std::mutex& m = *new std::mutex;
  return m;
}

Facts& CurrentFacts() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Facts& f = *new Facts(DefaultFacts());
  return f;
}

std::optional<std::u16string> Environment(std::u16string_view name) {
  return WithFacts([&](Facts& f) -> std::optional<std::u16string> {
    auto it = f.environment.find(ToUpper(name));
    if (it == f.environment.end()) return std::nullopt;
    return it->second.second;
  });
}

namespace {

const bool registered = [] {
  emu::RegisterArea({.name = "sysinfo", .rank = 5, .reset = [] { WithFacts([](Facts& f) { f = DefaultFacts(); }); }});
  return true;
}();

}  // namespace
}  // namespace emu::sysinfo_impl

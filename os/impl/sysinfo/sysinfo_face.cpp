#include "emu/sysinfo.h"
#include "sysinfo/system_facts.h"
#include "win_string.h"

namespace emu::sysinfo {

using sysinfo_impl::Facts;
using sysinfo_impl::WithFacts;

void SetLanguages(LANGID systemDefault, LANGID userDefault) {
  WithFacts([&](Facts& f) {
    f.systemLanguage = systemDefault;
    f.userLanguage = userDefault;
  });
}

void SetProcessor(const Processor& processor) {
  WithFacts([&](Facts& f) { f.processor = processor; });
}

void SetVersion(const Version& version) {
  WithFacts([&](Facts& f) { f.version = version; });
}

void SetPowerStatus(const SYSTEM_POWER_STATUS& status) {
  WithFacts([&](Facts& f) { f.power = status; });
}

void SetEnvironmentVariable(const std::u16string& name, std::optional<std::u16string> value) {
  WithFacts([&](Facts& f) {
    if (value) f.environment[ToUpper(name)] = {name, *value};
    else f.environment.erase(ToUpper(name));
  });
}

}  // namespace emu::sysinfo

// The machine's current facts, behind one lock.
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "emu/sysinfo.h"

namespace emu::sysinfo_impl {

struct Facts {
  LANGID systemLanguage = 0x0409;
  LANGID userLanguage = 0x0409;
  sysinfo::Processor processor;
  sysinfo::Version version;
  SYSTEM_POWER_STATUS power{};
  // Names compare without regard to case; the key is upper-cased, the name kept as set.
  std::map<std::u16string, std::pair<std::u16string, std::u16string>> environment;
};

Facts DefaultFacts();

std::mutex& FactsLock();
Facts& CurrentFacts();

// Runs f on the facts with the lock held.
template <class F>
auto WithFacts(F f) {
  std::lock_guard g(FactsLock());
  return f(CurrentFacts());
}

std::optional<std::u16string> Environment(std::u16string_view name);

}  // namespace emu::sysinfo_impl

/*
 * Holds one process-wide map from key name to its StateKey, guarded by a single mutex. Registering
 * overwrites by name, listing copies the entries out, setting a value runs the entry's own
 * callback, and the machine reset empties the map.
 */
#include "state_keys.h"

#include <map>
#include <mutex>

#include "emu/machine.h"

namespace notebook {
namespace {

struct Keys {
  std::mutex lock;
  std::map<std::string, StateKey> byName;
};

Keys& keys() {
  // Never destroyed: a program the notebook runs may still reach it while the process exits.
  static Keys& k = *new Keys;
  return k;
}

[[maybe_unused]] const bool registered = [] {
  emu::RegisterArea({.name = "notebook-state-keys", .rank = 45, .reset = [] {
                       std::lock_guard g(keys().lock);
                       keys().byName.clear();
                     }});
  return true;
}();

}  // namespace

void RegisterStateKey(StateKey key) {
  std::lock_guard g(keys().lock);
  std::string name = key.key;
  keys().byName[name] = std::move(key);
}

std::vector<StateKey> StateKeys() {
  std::lock_guard g(keys().lock);
  std::vector<StateKey> all;
  for (auto& [name, key] : keys().byName) all.push_back(key);
  return all;
}

bool SetStateKey(const std::string& key, const std::string& value, std::string& error) {
  StateKey found;
  {
    std::lock_guard g(keys().lock);
    auto it = keys().byName.find(key);
    if (it == keys().byName.end()) {
      error = "unknown notebook key '" + key + "'";
      return false;
    }
    // Copied so that the callback runs after the lock is released: a setter that takes other locks
    // or calls back into this registry cannot block on this mutex.
    found = it->second;
  }
  return found.set(value, error);
}

}  // namespace notebook

// The notebook's hardware state as named keys: each component registers the
// keys of its state when it is installed, so that a person can read and change
// them (zoltctl notebook show/set) and the machine can save and load them.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace notebook {

struct StateKey {
  std::string key;   // "firmware.brightness", "display.refresh"
  std::string help;  // one line: what it is and which values it takes
  std::function<std::string()> get;
  // Answers false with a message when the text is not a value of the key.
  std::function<bool(const std::string& value, std::string& error)> set;
};

// A key registered twice replaces the first. Keys are forgotten at machine reset.
void RegisterStateKey(StateKey key);
// All keys, sorted by name.
std::vector<StateKey> StateKeys();
// False with a message when the key is unknown or the value is refused.
bool SetStateKey(const std::string& key, const std::string& value, std::string& error);

}  // namespace notebook

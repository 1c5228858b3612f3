// zoltctl's Extreme Battery Life commands: the mode's status and switch, its
// items, and an item's enable value.
#pragma once
#include <string>
#include <vector>

#include "win_types.h"

namespace zoltctl {

struct EblCommand {
  enum class Kind { Status, On, Off, Items, Enable };
  Kind kind = Kind::Status;
  // Enable: the item's value name and the value to write, 0 or 1.
  std::string item;
  DWORD value = 0;
};

// The words after "ebl"; throws UsageError.
EblCommand ParseEblCommand(const std::vector<std::string>& args);

// The status request's reply word as a person reads it.
std::string DescribeEblStatus(DWORD word);

}  // namespace zoltctl

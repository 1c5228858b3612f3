// Loading a saved machine in a test: the message of the load's failure, or
// empty when the whole folder loaded.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "emu/machine.h"

namespace zolt_test {

inline std::string LoadMachineFailure(const std::filesystem::path& dir) {
  try {
    emu::LoadMachine(dir);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

}  // namespace zolt_test

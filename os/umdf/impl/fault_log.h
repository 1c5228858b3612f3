// The driver faults the host saw, for tests to read.
#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace emu::umdf {

class FaultLog {
 public:
  void Add(std::string fault) {
    std::lock_guard<std::mutex> guard(lock_);
    faults_.push_back(std::move(fault));
  }
  std::vector<std::string> All() const {
    std::lock_guard<std::mutex> guard(lock_);
    return faults_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> faults_;
};

}  // namespace emu::umdf

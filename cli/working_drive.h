// The emulated drive C: of one run: a private folder, removed at the end of
// the run. It never lies in the state folder, so that running a command
// touches nothing of the saved machine; saving copies the drive into it.
#pragma once
#include <filesystem>

namespace zoltctl {

class WorkingDrive {
 public:
  // Throws std::runtime_error when no private folder can be made.
  WorkingDrive();
  ~WorkingDrive();
  WorkingDrive(const WorkingDrive&) = delete;
  WorkingDrive& operator=(const WorkingDrive&) = delete;

 private:
  std::filesystem::path root_;
};

}  // namespace zoltctl

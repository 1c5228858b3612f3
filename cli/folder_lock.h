// One zoltctl run at a time on one state folder.
#pragma once
#include <chrono>
#include <filesystem>

namespace zoltctl {

// An exclusive lock on a lock file (flock), held until destroyed. The lock
// file is never deleted: a run that deleted it could let two later runs lock
// two different files of the same name.
class FolderLock {
 public:
  // Waits up to wait for the lock; throws std::runtime_error naming the lock
  // file when it cannot be made or another run keeps it longer.
  FolderLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace zoltctl

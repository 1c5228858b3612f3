// The folder a machine is saved in between runs (--state DIR). The saved
// machine is its user's data: it is loaded whole and checked before anything
// runs, and written only after a command succeeded, atomically: the new state
// is written complete into a folder beside the old one, made durable, and the
// two are exchanged in one rename, so a run that fails or is killed leaves
// the old state or the new one, never a mix. One run at a time holds the
// folder's lock.
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>

#include "folder_lock.h"

namespace zoltctl {

class StateFolder {
 public:
  enum class Contents { None, SavedMachine };

  // How long a run waits for another run on the same folder.
  static constexpr std::chrono::seconds kLockWait{5};

  // Throws UsageError when dir cannot name a state folder (a file, the root,
  // a name zoltctl keeps for itself). Touches nothing.
  explicit StateFolder(const std::filesystem::path& dir);

  // Takes the folder's lock, removes what a killed save left beside it, and
  // says what the folder holds. Throws std::runtime_error naming the folder
  // when it is neither empty, missing nor a saved machine.
  Contents Open();
  // Loads the saved machine; throws std::runtime_error naming the folder and
  // the file (and line) that cannot be loaded.
  void Load() const;
  // Saves the machine in place of the folder's contents; throws
  // std::runtime_error naming the folder when any step fails, and the
  // folder then holds what it held before.
  void Save() const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path saving_;    // the new state while it is written
  std::filesystem::path lockFile_;  // beside dir_: dir_ itself is exchanged when saving
  std::unique_ptr<FolderLock> lock_;
  bool exists_ = false;
};

}  // namespace zoltctl

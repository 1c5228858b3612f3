#include "state_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "command_line.h"
#include "emu/machine.h"

namespace zoltctl {
namespace {

namespace fs = std::filesystem;

// What the areas of the machine write into a saved folder, and so what a
// saved folder holds: every entry, and nothing else.
struct SavedEntry {
  const char* name;
  bool folder;
};
constexpr SavedEntry kSavedEntries[] = {
    {"registry.reg", false},
    {"files", true},
    {"file_security.txt", false},
    {"notebook.txt", false},
};

// The names beside a state folder that zoltctl keeps for itself.
constexpr std::string_view kSavingSuffix = ".zoltctl-saving";
constexpr std::string_view kLockSuffix = ".zoltctl-lock";

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string SystemError(int error) { return std::strerror(error); }

// Flushes a file or folder to the disk, so that the exchange never makes
// visible a state whose bytes are not yet written.
void Flush(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string() + ": " + SystemError(errno));
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0) throw std::runtime_error("cannot flush " + path.string() + ": " + SystemError(error));
}

void FlushTree(const fs::path& folder) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) Flush(it->path());
  if (ec) throw std::runtime_error("cannot read " + folder.string() + ": " + ec.message());
  Flush(folder);
}

}  // namespace

StateFolder::StateFolder(const fs::path& dir) {
  std::error_code ec;
  // Through a link to the folder it names, so that saving exchanges the folder, not the link.
  dir_ = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  if (ec) throw UsageError("--state: cannot use " + dir.string() + ": " + ec.message());
  if (!dir_.has_filename()) dir_ = dir_.parent_path();
  const std::string name = dir_.filename().string();
  if (name.empty() || dir_ == dir_.root_path()) throw UsageError("--state cannot be the root folder");
  if (EndsWith(name, kSavingSuffix) || EndsWith(name, kLockSuffix)) {
    throw UsageError("--state: " + dir.string() + " is a name zoltctl keeps for its own files");
  }
  if (fs::exists(dir_, ec) && !fs::is_directory(dir_, ec)) throw UsageError("--state must name a folder: " + dir.string());
  if (!fs::is_directory(dir_.parent_path(), ec)) {
    throw UsageError("--state: the folder " + dir_.parent_path().string() + " that would hold " + dir.string() +
                     " does not exist");
  }
  saving_ = dir_.parent_path() / ("." + name + std::string(kSavingSuffix));
  lockFile_ = dir_.parent_path() / ("." + name + std::string(kLockSuffix));
}

StateFolder::Contents StateFolder::Open() {
  lock_ = std::make_unique<FolderLock>(lockFile_, kLockWait);
  std::error_code ec;
  // Only a run holding the lock writes this folder, so what is there now was
  // left by a run killed while saving: never the saved machine, which the
  // exchange puts in dir_ whole.
  fs::remove_all(saving_, ec);
  if (ec) throw std::runtime_error("cannot remove " + saving_.string() + " left by an earlier run: " + ec.message());

  const auto status = fs::status(dir_, ec);
  exists_ = fs::exists(status);
  if (!exists_) {
    if (ec && ec != std::errc::no_such_file_or_directory) {
      throw std::runtime_error("cannot read the state folder " + dir_.string() + ": " + ec.message());
    }
    return Contents::None;
  }
  if (!fs::is_directory(status)) throw std::runtime_error("the state folder " + dir_.string() + " is not a folder");
  // Checked before anything runs: a run that succeeds saves, and a folder
  // its owner made read-only must not be replaced by a writable one.
  if (::access(dir_.c_str(), R_OK | W_OK | X_OK) != 0) {
    throw std::runtime_error("the state folder " + dir_.string() + " cannot be read and written: " +
                             SystemError(errno));
  }
  size_t found = 0;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto* entry = std::find_if(std::begin(kSavedEntries), std::end(kSavedEntries),
                                     [&](const SavedEntry& e) { return name == e.name; });
    const auto type = it->symlink_status(ec);
    if (ec) break;
    if (entry == std::end(kSavedEntries) || (entry->folder ? !fs::is_directory(type) : !fs::is_regular_file(type))) {
      throw std::runtime_error("the state folder " + dir_.string() + " is not a saved machine: it holds " +
                               it->path().string() + "; use an empty or new folder");
    }
    ++found;
  }
  if (ec) throw std::runtime_error("cannot read the state folder " + dir_.string() + ": " + ec.message());
  if (found == 0) return Contents::None;
  for (const SavedEntry& entry : kSavedEntries) {
    if (!fs::exists(dir_ / entry.name, ec)) {
      throw std::runtime_error("the state folder " + dir_.string() + " is not a whole saved machine: " +
                               (dir_ / entry.name).string() + " is missing");
    }
  }
  return Contents::SavedMachine;
}

void StateFolder::Load() const {
  try {
    emu::LoadMachine(dir_);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot load the machine saved in " + dir_.string() + ": " + e.what());
  }
}

void StateFolder::Save() const {
  std::error_code ec;
  bool placed = false;
  try {
    fs::remove_all(saving_, ec);
    if (!ec) fs::create_directory(saving_, ec);
    if (ec) throw std::runtime_error("cannot make " + saving_.string() + ": " + ec.message());
    if (exists_) {
      // The new folder keeps who may read the old one, from its first byte: a private machine stays private.
      fs::permissions(saving_, fs::status(dir_).permissions(), ec);
      if (ec) throw std::runtime_error("cannot set the permissions of " + saving_.string() + ": " + ec.message());
    }
    emu::SaveMachine(saving_);
    FlushTree(saving_);
    if (exists_) {
      // One step: the folder holds the old state or the new one, whatever happens.
      if (::renameat2(AT_FDCWD, saving_.c_str(), AT_FDCWD, dir_.c_str(), RENAME_EXCHANGE) != 0) {
        throw std::runtime_error("cannot put the new state in place: " + SystemError(errno));
      }
    } else if (::renameat2(AT_FDCWD, saving_.c_str(), AT_FDCWD, dir_.c_str(), RENAME_NOREPLACE) != 0) {
      throw std::runtime_error("cannot put the new state in place: " + SystemError(errno));
    }
    placed = true;
    Flush(dir_.parent_path());
  } catch (const std::exception& e) {
    if (placed) {
      throw std::runtime_error("the new state is in " + dir_.string() + " but may not be on the disk yet: " +
                               e.what());
    }
    fs::remove_all(saving_, ec);
    throw std::runtime_error("cannot save the machine in " + dir_.string() + ": " + e.what());
  }
  // The old state, now beside; a failure to remove it leaves it for the next run to clear.
  fs::remove_all(saving_, ec);
}

}  // namespace zoltctl

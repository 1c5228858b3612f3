/*
 * Takes an exclusive flock on a file by trying every 20 milliseconds until a deadline, and gives
 * it up by closing the descriptor.
 */
#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace zoltctl {

FolderLock::FolderLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait) {
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error("cannot make the lock file " + lockFile.string() + ": " + std::strerror(errno));
  // A steady clock keeps the wait right when the system time is changed. A wait of zero still
  // makes one attempt.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    // A held lock or an interrupted call is tried again; other errors end the wait at once. The
    // descriptor is closed by hand because the destructor does not run for a constructor that
    // throws, and errno was copied earlier because close may change it.
    if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      throw std::runtime_error(error == EWOULDBLOCK ? "another zoltctl run is using this state folder (" +
                                                          lockFile.string() + " is locked); try again later"
                                                    : "cannot lock " + lockFile.string() + ": " + std::strerror(error));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Closing the descriptor releases the lock, and O_CLOEXEC keeps a program started by exec from
// holding it open.
FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace zoltctl

/*
 * Makes a fresh temporary folder, points the emulator's drive root at it, and deletes it with the
 * object.
 */
#include "working_drive.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "emu/machine.h"

namespace zoltctl {

WorkingDrive::WorkingDrive() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zoltctl-drive-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a folder for the drive in " + pattern + ": " + std::strerror(errno));
  }
  root_ = pattern;
  emu::SetDriveRoot(root_);
}

WorkingDrive::~WorkingDrive() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace zoltctl

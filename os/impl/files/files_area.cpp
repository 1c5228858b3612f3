// The files area in the machine: reset empties the drive but for the Windows
// folders; save and load carry the drive's files and their attributes.
#include <fstream>
#include <sstream>

#include "emu/machine.h"
#include "files/drive_path.h"
#include "files/file_state.h"

namespace {

void emptyDrive() {
  const auto root = emu::DriveRoot();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) std::filesystem::remove_all(entry.path(), ec);
  std::filesystem::create_directories(root / "Windows" / "System32", ec);
}

void reset() {
  emu::files_impl::ClearState();
  emptyDrive();
  emu::files_impl::SetCurrentDirectoryPath(std::u16string(emu::files_impl::kSystemDirectory));
}

// A copy beside the drive folder rather than the folder itself: loading resets
// the machine first, and the drive folder may lie inside the saved state.
void save(const std::filesystem::path& dir) {
  const auto copy = dir / "files";
  std::error_code ec;
  std::filesystem::remove_all(copy, ec);
  std::filesystem::create_directories(copy, ec);
  std::filesystem::copy(emu::DriveRoot(), copy / "drive", std::filesystem::copy_options::recursive, ec);
  std::ofstream(copy / "attributes.txt") << emu::files_impl::SaveAttributes();
}

void load(const std::filesystem::path& dir) {
  const auto copy = dir / "files";
  std::error_code ec;
  if (!std::filesystem::is_directory(copy / "drive", ec)) return;
  std::filesystem::copy(copy / "drive", emu::DriveRoot(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
  std::ifstream in(copy / "attributes.txt");
  std::ostringstream text;
  text << in.rdbuf();
  emu::files_impl::LoadAttributes(text.str());
}

const bool registered = [] {
  emu::RegisterArea({.name = "files", .rank = 20, .reset = reset, .save = save, .load = load});
  return true;
}();

}  // namespace

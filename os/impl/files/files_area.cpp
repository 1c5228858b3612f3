// The files area in the machine: reset empties the drive but for the Windows
// folders; save and load carry the drive's files and their attributes. Both
// throw std::runtime_error naming the file when a step fails: a saved drive
// is the user's data, and a partial copy must never pass for a whole one.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "emu/machine.h"
#include "files/drive_path.h"
#include "files/file_state.h"

namespace {

namespace fs = std::filesystem;

constexpr char kAttributesFile[] = "attributes.txt";

void emptyDrive() {
  const auto root = emu::DriveRoot();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root, ec)) fs::remove_all(entry.path(), ec);
  fs::create_directories(root / "Windows" / "System32", ec);
}

void reset() {
  emu::files_impl::ClearState();
  emptyDrive();
  emu::files_impl::SetCurrentDirectoryPath(std::u16string(emu::files_impl::kSystemDirectory));
}

void check(const std::error_code& ec, const std::string& what, const fs::path& path) {
  if (ec) throw std::runtime_error("cannot " + what + " " + path.string() + ": " + ec.message());
}

// Only folders and plain files: a link in a saved drive would let the
// emulated drive reach outside its folder.
void checkPlainTree(const fs::path& folder) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto status = it->symlink_status(ec);
    if (ec) break;
    if (!fs::is_directory(status) && !fs::is_regular_file(status)) {
      throw std::runtime_error(it->path().string() + ": not a plain file or folder");
    }
  }
  check(ec, "read", folder);
}

// One line a file: its attribute bits in decimal, a blank, its drive path.
void checkAttributes(const std::string& text, const fs::path& file) {
  std::istringstream in(text);
  size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const auto blank = line.find(' ');
    const bool digits = blank != 0 && blank != std::string::npos && blank <= 10 &&
                        line.find_first_not_of("0123456789") == blank && blank + 1 < line.size();
    if (!digits || std::stoull(line.substr(0, blank)) > 0xFFFFFFFFull) {
      throw std::runtime_error(file.string() + " line " + std::to_string(number) + ": expected ATTRIBUTES PATH");
    }
  }
  if (!text.empty() && text.back() != '\n') {
    throw std::runtime_error(file.string() + " line " + std::to_string(number) + ": the file ends inside a line");
  }
}

// A copy beside the drive folder rather than the folder itself: loading resets
// the machine first, and the drive folder may lie inside the saved state.
void save(const fs::path& dir) {
  const auto copy = dir / "files";
  std::error_code ec;
  fs::remove_all(copy, ec);
  check(ec, "remove", copy);
  fs::create_directories(copy, ec);
  check(ec, "create", copy);
  fs::copy(emu::DriveRoot(), copy / "drive", fs::copy_options::recursive, ec);
  check(ec, "copy the drive into", copy / "drive");
  std::ofstream out(copy / kAttributesFile, std::ios::binary | std::ios::trunc);
  out << emu::files_impl::SaveAttributes();
  out.close();
  if (out.fail()) throw std::runtime_error("cannot write " + (copy / kAttributesFile).string());
}

void load(const fs::path& dir) {
  const auto copy = dir / "files";
  std::error_code ec;
  if (!fs::exists(copy, ec) && !ec) return;
  if (!fs::is_directory(copy / "drive", ec)) throw std::runtime_error((copy / "drive").string() + ": no such folder");
  checkPlainTree(copy / "drive");
  std::ifstream in(copy / kAttributesFile, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + (copy / kAttributesFile).string());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + (copy / kAttributesFile).string());
  checkAttributes(text.str(), copy / kAttributesFile);
  fs::copy(copy / "drive", emu::DriveRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  check(ec, "copy the saved drive from", copy / "drive");
  emu::files_impl::LoadAttributes(text.str());
}

const bool registered = [] {
  emu::RegisterArea({.name = "files", .rank = 20, .reset = reset, .save = save, .load = load});
  return true;
}();

}  // namespace

#include "emu/machine.h"

#include <algorithm>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace emu {
namespace {

struct Registry {
  std::mutex lock;
  std::vector<Area> areas;
  std::filesystem::path driveRoot;
};

Registry& registry() {
  // Never destroyed: a module still loaded at exit uses it from its destructors.
  static Registry& r = *new Registry;
  return r;
}

std::vector<Area> sortedAreas() {
  auto& r = registry();
  std::lock_guard g(r.lock);
  std::vector<Area> copy = r.areas;
  std::stable_sort(copy.begin(), copy.end(), [](const Area& a, const Area& b) { return a.rank < b.rank; });
  return copy;
}

}  // namespace

void RegisterArea(Area area) {
  auto& r = registry();
  std::lock_guard g(r.lock);
  r.areas.push_back(std::move(area));
}

void ResetMachine() {
  for (auto& a : sortedAreas())
    if (a.reset) a.reset();
}

void SaveMachine(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (auto& a : sortedAreas())
    if (a.save) a.save(dir);
}

void LoadMachine(const std::filesystem::path& dir) {
  ResetMachine();
  for (auto& a : sortedAreas())
    if (a.load) a.load(dir);
}

std::filesystem::path DriveRoot() {
  auto& r = registry();
  std::lock_guard g(r.lock);
  if (r.driveRoot.empty()) {
    r.driveRoot = std::filesystem::temp_directory_path() / ("zolt-drive-" + std::to_string(::getpid()));
    std::filesystem::create_directories(r.driveRoot);
  }
  return r.driveRoot;
}

void SetDriveRoot(const std::filesystem::path& root) {
  auto& r = registry();
  std::lock_guard g(r.lock);
  r.driveRoot = root;
  std::filesystem::create_directories(root);
}

}  // namespace emu

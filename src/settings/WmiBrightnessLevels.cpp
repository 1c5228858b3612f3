#include "settings/WmiBrightnessLevels.h"

#include <mutex>

namespace {

struct LevelList {
  std::mutex lock;
  CUIntArray levels;
};

LevelList& List() {
  static LevelList list;
  return list;
}

}  // namespace

CUIntArray CopyWmiBrightnessLevels() {
  LevelList& list = List();
  std::lock_guard guard(list.lock);
  CUIntArray copy;
  copy.Copy(list.levels);
  return copy;
}

void ReplaceWmiBrightnessLevels(const CUIntArray& levels) {
  LevelList& list = List();
  std::lock_guard guard(list.lock);
  list.levels.Copy(levels);
}

BOOL LoadWmiBrightnessLevels() {
  // This platform offers no "root\wmi" brightness instance, so the list is
  // left empty, as on a display that WMI does not know.
  ReplaceWmiBrightnessLevels(CUIntArray());
  return FALSE;
}

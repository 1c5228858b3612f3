#include "settings/HighestFirmwareBrightness.h"

#include <atomic>

#include "platform/CZoltExtDllQkpwr.h"

namespace {
std::atomic<DWORD> g_highest{0};
}  // namespace

DWORD KnownHighestFirmwareBrightness() { return g_highest.load(); }

bool QueryHighestFirmwareBrightness(CZoltExtDllQkpwr& firmware, DWORD* highest) {
  const DWORD known = g_highest.load();
  if (known != 0) {
    *highest = known;
    return true;
  }
  constexpr DWORD kHighestLevel = 0;
  DWORD level = 0;
  if (!firmware.GetLCDBrightness(&level, kHighestLevel)) return false;
  if (level != 0) g_highest.store(level);
  *highest = level;
  return true;
}

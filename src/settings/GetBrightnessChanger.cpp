#include "settings/GetBrightnessChanger.h"

#include <atomic>

#include "platform/CRegistryOfVista.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "settings/C16StepsBrightnessChanger.h"
#include "settings/C8StepsBrightnessChanger.h"
#include "settings/CWmiBrightnessChanger.h"
#include "settings/WmiBrightnessLevels.h"

namespace {

constexpr DWORD kSixteenLevelsHighest = 15;

// Two first calls may both ask the firmware; they store the same answer.
std::atomic<DWORD> g_highestFirmwareLevel{0};

DWORD HighestFirmwareLevel() {
  DWORD highest = g_highestFirmwareLevel.load();
  if (highest != 0) return highest;
  CZoltExtDllQkpwr firmware(CRegistryOfVista::GetInstance().GetInstallPath());
  constexpr DWORD kHighestLevel = 0;
  if (firmware.GetLCDBrightness(&highest, kHighestLevel) && highest != 0) g_highestFirmwareLevel.store(highest);
  return g_highestFirmwareLevel.load();
}

}  // namespace

std::unique_ptr<CBrightnessChanger> GetBrightnessChanger() {
  if (CopyWmiBrightnessLevels().IsEmpty()) LoadWmiBrightnessLevels();
  if (!CopyWmiBrightnessLevels().IsEmpty()) return std::make_unique<CWmiBrightnessChanger>();
  if (HighestFirmwareLevel() == kSixteenLevelsHighest) return std::make_unique<C16StepsBrightnessChanger>();
  return std::make_unique<C8StepsBrightnessChanger>();
}

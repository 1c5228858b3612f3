#include "settings/GetBrightnessChanger.h"

#include "platform/CRegistryOfVista.h"
#include "platform/CZoltExtDllQkpwr.h"
#include "settings/C16StepsBrightnessChanger.h"
#include "settings/C8StepsBrightnessChanger.h"
#include "settings/CWmiBrightnessChanger.h"
#include "settings/HighestFirmwareBrightness.h"
#include "settings/WmiBrightnessLevels.h"

namespace {

constexpr DWORD kSixteenLevelsHighest = 15;

DWORD HighestFirmwareLevel() {
  DWORD highest = KnownHighestFirmwareBrightness();
  if (highest != 0) return highest;
  CZoltExtDllQkpwr firmware(CRegistryOfVista::GetInstance().GetInstallPath());
  return QueryHighestFirmwareBrightness(firmware, &highest) ? highest : 0;
}

}  // namespace

std::unique_ptr<CBrightnessChanger> GetBrightnessChanger() {
  if (!CopyWmiBrightnessLevelsLoadedWhenEmpty().IsEmpty()) return std::make_unique<CWmiBrightnessChanger>();
  if (HighestFirmwareLevel() == kSixteenLevelsHighest) return std::make_unique<C16StepsBrightnessChanger>();
  return std::make_unique<C8StepsBrightnessChanger>();
}

#include "batterylife/CDisplaySettings.h"

#include "control/CKZTInfo.h"

// Items and their places in the list:
// 0 CMinRefreshRate, 1 CMinBrightness, 2 CTurnOffDisplay, 3 CChangeColorDepth,
// 4 CDisablePerformanceGfx, 5 CDisableDiscreteGpu; built in the order
// CMinBrightness, CTurnOffDisplay, CMinRefreshRate, CChangeColorDepth,
// CDisablePerformanceGfx, CDisableDiscreteGpu.
CDisplaySettings::CDisplaySettings() {
  // ---- items (one line each: Build<Class>(place);) ----
  // ---- end of items ----
  Refresh();
  ListItems();
}

BOOL CDisplaySettings::Refresh() { return CKZTInfo::GetInstance().RefreshCapabilities(); }

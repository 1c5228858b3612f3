#include "batterylife/CDisplaySettings.h"

#include "batterylife/CChangeColorDepth.h"
#include "batterylife/CDisableDiscreteGpu.h"
#include "batterylife/CDisablePerformanceGfx.h"
#include "batterylife/CMinBrightness.h"
#include "batterylife/CMinRefreshRate.h"
#include "batterylife/CTurnOffDisplay.h"
#include "control/CKZTInfo.h"

// Items and their places in the list:
// 0 CMinRefreshRate, 1 CMinBrightness, 2 CTurnOffDisplay, 3 CChangeColorDepth,
// 4 CDisablePerformanceGfx, 5 CDisableDiscreteGpu; built in the order
// CMinBrightness, CTurnOffDisplay, CMinRefreshRate, CChangeColorDepth,
// CDisablePerformanceGfx, CDisableDiscreteGpu.
CDisplaySettings::CDisplaySettings() {
  // ---- items (one line each: Build<Class>(place);) ----
  m_minBrightness = Build<CMinBrightness>(1);
  Build<CTurnOffDisplay>(2);
  Build<CMinRefreshRate>(0);
  Build<CChangeColorDepth>(3);
  Build<CDisablePerformanceGfx>(4);
  Build<CDisableDiscreteGpu>(5);
  // ---- end of items ----
  Refresh();
  ListItems();
}

BOOL CDisplaySettings::Refresh() { return CKZTInfo::GetInstance().RefreshCapabilities(); }

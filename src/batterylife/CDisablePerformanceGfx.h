// Battery-life item for the AMD switchable-graphics library. It is never
// capable, so it never changes anything; its save still records the GPU the
// library reports active.
#pragma once
#include "batterylife/CExtremeBatteryLifeItem.h"

class CDisablePerformanceGfx : public CExtremeBatteryLifeItem {
 public:
  // The library, in the system directory only.
  static constexpr WCHAR kLibrary[] = u"atipdlxx.dll";
  static constexpr char kActiveGpuExport[] = "ATIDL_PowerXpress_GetActiveGPU";

  BOOL IsCapable() override { return FALSE; }
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override { return IsEstimable() ? 2000 : 0; }
  // Records 0 when the library, its export or every adapter fails.
  BOOL SaveOriginal() override;
  BOOL Apply() override { return TRUE; }
  BOOL Restore() override { return TRUE; }
  LPCWSTR GetValueName() const override { return u"DisablePerformanceGfx"; }
};

// The model of a machine without switchable graphics: it can do nothing.
#pragma once
#include "settings/CNVIDIAHybridGraphics.h"

class CNoActionHybridGraphics : public CNVIDIAHybridGraphics {
 public:
  BOOL IsCapable() override { return FALSE; }
  DWORD GetReservedState() override { return 0; }
  BOOL SaveAndSetGpu(BOOL) override { return FALSE; }
  BOOL IsDiscreteGpuActive() override { return FALSE; }
  DWORD GetReservedMode() override { return 0; }
  BOOL IsSchemeChanged(LPCWSTR) override { return FALSE; }
  void Restore(BOOL) override {}
};

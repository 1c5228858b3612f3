// The hybrid-graphics model: whether the machine can switch between its
// integrated and its discrete GPU, and the saving, switching and restoring of
// the active scheme's hybrid-graphics setting.
#pragma once
#include "afx.h"

class CHybridGraphics {
 public:
  CHybridGraphics() = default;
  CHybridGraphics(const CHybridGraphics&) = delete;
  CHybridGraphics& operator=(const CHybridGraphics&) = delete;
  virtual ~CHybridGraphics() = default;

  virtual BOOL IsCapable() = 0;
  virtual DWORD GetReservedState() = 0;
  // Records the active scheme's setting (once, until a restore) and switches
  // it to the discrete GPU when allowed, else to the integrated one.
  virtual BOOL SaveAndSetGpu(BOOL discreteAllowed) = 0;
  virtual BOOL IsDiscreteGpuActive() = 0;
  virtual DWORD GetReservedMode() = 0;
};

// The hybrid-graphics model: whether the machine can switch between its
// integrated and its discrete GPU.
#pragma once
#include "afx.h"

class CHybridGraphics {
 public:
  CHybridGraphics() = default;
  CHybridGraphics(const CHybridGraphics&) = delete;
  CHybridGraphics& operator=(const CHybridGraphics&) = delete;
  virtual ~CHybridGraphics() = default;

  virtual BOOL IsCapable() = 0;
};

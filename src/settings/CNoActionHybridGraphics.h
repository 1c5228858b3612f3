// The model of a machine without switchable graphics: it can do nothing.
#pragma once
#include "settings/CHybridGraphics.h"

class CNoActionHybridGraphics : public CHybridGraphics {
 public:
  BOOL IsCapable() override { return FALSE; }
};

// Makes the display accessor for this machine's display.
#pragma once
#include "settings/CDisplayAccessor.h"

class CDisplayAccessorFactory {
 public:
  virtual ~CDisplayAccessorFactory() = default;
  // A new accessor, owned by the caller.
  CDisplayAccessor* CreateAccessor();
};

// The display brightness item of a machine whose LCD driver shows the
// firmware's levels: a scheme change with the check never overrides it.
#pragma once
#include "items/CZoltPseLCDBright.h"

class CZoltPseLCDBrightOS : public CZoltPseLCDBright {
 public:
  using CZoltPseLCDBright::CZoltPseLCDBright;

  DWORD ApplyScheme(UINT scheme, BOOL check) override;
};

// The back-end of a machine whose brightness cannot be reached: no levels,
// every operation fails.
#pragma once
#include "control/CZoltBrightness.h"

class CZoltInvalidBrightness : public CZoltBrightness {
 public:
  DWORD GetLevelCount() override { return 0; }
  BOOL GetLevel(DWORD*) override { return FALSE; }
  BOOL SetLevel(DWORD) override { return FALSE; }
};

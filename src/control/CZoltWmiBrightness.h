// The brightness carried by the display's "root\wmi" brightness classes; each
// operation connects anew and answers 0 or FALSE on any WMI failure.
#pragma once
#include "control/CZoltBrightness.h"

class CZoltWmiBrightness : public CZoltBrightness {
 public:
  DWORD GetLevelCount() override;
  BOOL GetLevel(DWORD* level) override;
  // TRUE without a call when the display already shows the level.
  BOOL SetLevel(DWORD level) override;
};

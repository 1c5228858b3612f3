// The processor-speed state through the chipset maker's processor-speed
// library, which keeps one state per power source itself.
#pragma once
#include "items/CZoltPseCPUSpeed.h"

class CZoltPseCPUSpeedforGSV : public CZoltPseCPUSpeed {
 public:
  // The number of selectable states: twice the library's mode.
  DWORD IsSupported() override;
  DWORD Apply(INT acState, INT dcState) override;
  DWORD GetCurrent(BOOL isAC) override;
  DWORD SetCurrent(BOOL isAC, INT state) override;
  // 0, with nothing applied, when either stored text is missing or empty.
  DWORD ApplySchemeNow(UINT scheme) override;
};

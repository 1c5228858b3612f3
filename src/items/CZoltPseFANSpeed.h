// The firmware's fan mode of a scheme, 1 to 3.
#pragma once
#include "items/CZoltPSExtItem.h"

class CZoltPseFANSpeed : public CZoltPSExtItem {
 public:
  CZoltPseFANSpeed();
  DWORD IsSupported() override { return m_support; }
  // The firmware's 16-bit status, 0 on success.
  DWORD Apply(INT acMode, INT dcMode) override;
  DWORD GetCurrent(BOOL isAC) override;
  // 1 when the firmware took the mode, else 0.
  DWORD SetCurrent(BOOL isAC, INT mode) override;
  DWORD ApplySchemeNow(UINT scheme) override;
};

// The GPU switch of a scheme: stored only; nothing on the machine changes.
#pragma once
#include "items/CZoltPSExtItem.h"

class CZoltPseGpuSwitch : public CZoltPSExtItem {
 public:
  CZoltPseGpuSwitch();
  // Stores 1 instead under the NLS switch.
  DWORD SetSupported(DWORD support) override;
  DWORD IsSupported() override { return m_support; }
  DWORD Apply(INT acValue, INT dcValue) override;
  DWORD SetCurrent(BOOL isAC, INT value) override;
  DWORD ApplySchemeNow(UINT scheme) override;
};

// Automatic optical-drive disabling of a scheme: the Data DWORD
// "AutomaticOddDisable" that the drive-bay configuration reads.
#pragma once
#include "items/CZoltPSExtItem.h"

class CZoltPseAutoOddDisabling : public CZoltPSExtItem {
 public:
  CZoltPseAutoOddDisabling();
  // Stores 1 instead under the NLS switch.
  DWORD SetSupported(DWORD support) override;
  DWORD IsSupported() override { return m_support; }
  DWORD Apply(INT acValue, INT dcValue) override;
  DWORD GetCurrent(BOOL isAC) override;
  DWORD SetCurrent(BOOL isAC, INT value) override;
  DWORD ApplySchemeNow(UINT scheme) override;
};

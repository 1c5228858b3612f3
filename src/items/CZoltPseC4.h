// The kernel driver's C4 switch of a scheme: 1 on, anything else off.
#pragma once
#include "items/CZoltPSExtItem.h"

class CZoltPseC4 : public CZoltPSExtItem {
 public:
  CZoltPseC4();
  // Stores 1 instead under the NLS switch.
  DWORD SetSupported(DWORD support) override;
  DWORD IsSupported() override { return m_support; }
  DWORD Apply(INT acValue, INT dcValue) override;
  DWORD GetCurrent(BOOL isAC) override;
  DWORD SetCurrent(BOOL isAC, INT value) override;
  DWORD ApplySchemeNow(UINT scheme) override;

 private:
  // The driver's C4 word; false unless a whole word came back.
  bool ReadWord(DWORD* word) const;
};

// The processor-speed state of a scheme, 1 to 4: the common base of the two
// ways of bringing it onto the machine.
#pragma once
#include "items/CZoltPSExtItem.h"

class CZoltPseCPUSpeed : public CZoltPSExtItem {
 public:
  CZoltPseCPUSpeed();
  DWORD IsSupported() override { return m_support; }
};

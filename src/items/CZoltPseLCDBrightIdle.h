// The brightness level while the machine is idle; stored only.
#pragma once
#include "items/CZoltPSExtItem.h"

class CZoltPseLCDBrightIdle : public CZoltPSExtItem {
 public:
  CZoltPseLCDBrightIdle();
  DWORD IsSupported() override { return m_support; }
};

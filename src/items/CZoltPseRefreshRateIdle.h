// The display refresh rate while the machine is idle; stored only.
#pragma once
#include "items/CZoltPSExtItem.h"

class CZoltPseRefreshRateIdle : public CZoltPSExtItem {
 public:
  CZoltPseRefreshRateIdle();
  DWORD IsSupported() override { return m_support; }
};

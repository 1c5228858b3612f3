// An idle timer (of the idle brightness or of the idle refresh rate), named
// by its two value names; stored only.
#pragma once
#include <memory>

#include "items/CZoltPSExtItem.h"

class CZoltPseIdleTime : public CZoltPSExtItem {
 public:
  CZoltPseIdleTime(LPCWSTR acName, LPCWSTR dcName);
  DWORD IsSupported() override { return m_support; }

  static std::unique_ptr<CZoltPseIdleTime> NewBrightnessTimer();
  static std::unique_ptr<CZoltPseIdleTime> NewRefreshRateTimer();
};

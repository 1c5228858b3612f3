// The brightness carried by the firmware interface, through a wrapper of its own.
#pragma once
#include <memory>

#include "control/CZoltBrightness.h"

class CZoltExtDllQkpwr;

class CZoltBrelixBrightness : public CZoltBrightness {
 public:
  // Loads the firmware library of the product's install folder.
  CZoltBrelixBrightness();
  ~CZoltBrelixBrightness() override;

  // The firmware's highest level + 1 (kept process-wide once known); 0 when
  // the firmware does not answer in 5 tries or controls no brightness.
  DWORD GetLevelCount() override;
  BOOL GetLevel(DWORD* level) override;
  BOOL SetLevel(DWORD level) override;

 private:
  std::unique_ptr<CZoltExtDllQkpwr> m_firmware;
};

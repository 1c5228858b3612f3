// Processor turbo of a scheme: 1 on, anything else off, through the
// turbo-boost model that fits the machine's processor.
#pragma once
#include <memory>

#include "items/CZoltPSExtItem.h"

class CIntelTurboBoost;
class CZoltCtrl;

class CZoltPseCpuTurbo : public CZoltPSExtItem {
 public:
  // The model CreateIntelTurboBoost picks for the controller.
  explicit CZoltPseCpuTurbo(CZoltCtrl* controller);
  // A given model, owned from then on.
  explicit CZoltPseCpuTurbo(std::unique_ptr<CIntelTurboBoost> turbo);
  ~CZoltPseCpuTurbo() override;

  // Stores 1 instead under the NLS switch.
  DWORD SetSupported(DWORD support) override;
  DWORD IsSupported() override { return m_support; }
  DWORD Apply(INT acValue, INT dcValue) override;
  DWORD GetCurrent(BOOL isAC) override;
  DWORD SetCurrent(BOOL isAC, INT value) override;
  DWORD ApplySchemeNow(UINT scheme) override;

 private:
  void Switch(INT value);

  std::unique_ptr<CIntelTurboBoost> m_turbo;
};

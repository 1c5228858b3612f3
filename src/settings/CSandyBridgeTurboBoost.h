// Turbo of Sandy Bridge processors: switched through the kernel driver's
// fan-control word, told from the driver, the active scheme and the
// firmware's frequency ratios.
#pragma once
#include <memory>

#include "settings/CIntelTurboBoost.h"

class CZoltKorrZtDrv;

class CSandyBridgeTurboBoost : public CIntelTurboBoost {
 public:
  explicit CSandyBridgeTurboBoost(CZoltCtrl* controller);
  ~CSandyBridgeTurboBoost() override;

  // Reads the ratios from the firmware and whether Intel graphics are present;
  // run once, by the factory.
  void ReadRatios();

  DWORD GetGeneration() override { return kSandyBridge; }
  DWORD GetCpuTurboState() override;
  DWORD GetGpuTurboState() override;
  INT GetCpuTurboRatioPercent() override;
  INT GetGpuTurboRatioPercent() override;
  INT GetCurrentCpuRatioPercent() override;
  INT GetCurrentGpuRatioPercent() override;
  BOOL Enable() override;
  BOOL Disable() override;

  DWORD GetHfmRatio() const { return m_hfmRatio; }
  DWORD GetMaxTurboRatio() const { return m_maxTurboRatio; }
  DWORD GetRp1() const { return m_rp1; }
  DWORD GetRp0() const { return m_rp0; }
  DWORD HasNoIntelGraphics() const { return m_noIntelGraphics; }

 private:
  // The speed flags answer and their turbo-off bit is clear.
  bool DriverAllowsTurbo() const;
  // The set word from the fan-control word and the speed flags; false when
  // either exchange fails.
  bool ComposeSetWord(bool disable, DWORD* word) const;
  // An export of the controller's firmware library taking u32 outputs; its answer is not looked at.
  template <class... Outputs>
  void CallFirmware(LPCSTR exportName, Outputs*... outputs) const;
  DWORD CurrentRatio(LPCSTR exportName) const;

  std::unique_ptr<CZoltKorrZtDrv> m_kernelDriver;
  DWORD m_hfmRatio = 0;
  DWORD m_maxTurboRatio = 0;
  DWORD m_rp1 = 0;
  DWORD m_rp0 = 0;
  DWORD m_noIntelGraphics = 0;
};

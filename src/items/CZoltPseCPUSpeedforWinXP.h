// The processor-speed state through the operating system's processor
// settings of the scheme (support bit 0x100) and the firmware's
// processor-performance control (support bit 0x2).
#pragma once
#include "items/CZoltPseCPUSpeed.h"

class CZoltPseCPUSpeedforWinXP : public CZoltPseCPUSpeed {
 public:
  static constexpr DWORD kOSProcessorSettings = 0x100;
  static constexpr DWORD kFirmwarePerfControl = 0x2;

  // 4 when either bit is set, else 0.
  DWORD IsSupported() override;
  void Save(HKEY key, UINT scheme, INT acState, INT dcState) override;
  DWORD Apply(INT acState, INT dcState) override;
  DWORD GetCurrent(BOOL isAC) override;
  DWORD SetCurrent(BOOL isAC, INT state) override;
  INT ReadFromKey(HKEY key, BOOL isAC) override;
  INT ReadFromScheme(BOOL isAC, UINT scheme) override;

  // The old processor policy's throttle for a state; 0 for an unknown state.
  static BYTE DynamicThrottleOfState(INT state);
};

// Processor and graphics turbo of the machine's processor generation: what
// the turbo item switches and asks.
#pragma once
#include "windows.h"

class CZoltCtrl;

class CIntelTurboBoost {
 public:
  enum Generation : DWORD { kWestmereOrEarlier = 0, kSandyBridge = 1, kInvalid = 2 };

  // The controller is borrowed.
  explicit CIntelTurboBoost(CZoltCtrl* controller) : m_controller(controller) {}
  CIntelTurboBoost(const CIntelTurboBoost&) = delete;
  CIntelTurboBoost& operator=(const CIntelTurboBoost&) = delete;
  virtual ~CIntelTurboBoost() = default;

  virtual DWORD GetGeneration() = 0;
  // 1 when active, else 0.
  virtual DWORD GetCpuTurboState() = 0;
  virtual DWORD GetGpuTurboState() = 0;
  virtual INT GetCpuTurboRatioPercent() = 0;
  virtual INT GetGpuTurboRatioPercent() = 0;
  virtual INT GetCurrentCpuRatioPercent() = 0;
  virtual INT GetCurrentGpuRatioPercent() = 0;
  // Callers ignore the answers.
  virtual BOOL Enable() = 0;
  virtual BOOL Disable() = 0;

 protected:
  CZoltCtrl* m_controller;
};

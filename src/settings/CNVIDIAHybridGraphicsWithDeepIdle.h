// The model of a machine whose NVIDIA driver switches the discrete GPU and
// knows its deep idle.
#pragma once
#include "platform/CZoltExtDllNvapi.h"
#include "settings/CHybridGraphics.h"

class CNVIDIAHybridGraphicsWithDeepIdle : public CHybridGraphics {
 public:
  // The GPU interface's hybrid-graphics state entry point: one u32 out, 0 on
  // success; the state 3 says the machine has no switchable graphics.
  static constexpr DWORD kStateId = 0xE23B68C1;
  static constexpr DWORD kStateAbsent = 3;

  // The process's GPU interface, taken only when a test gets that far; tests
  // hand in their own.
  CNVIDIAHybridGraphicsWithDeepIdle() = default;
  explicit CNVIDIAHybridGraphicsWithDeepIdle(const CZoltExtDllNvapi& nvapi) : m_nvapi(&nvapi) {}

  // TRUE under the NLS switch. Otherwise the Balanced scheme must hold both
  // the hybrid-graphics and the deep-idle setting (a missing power library
  // does not count against them), and the GPU interface must report the
  // feature present.
  BOOL IsCapable() override;

 private:
  const CZoltExtDllNvapi* m_nvapi = nullptr;
};

// The model of a machine whose NVIDIA driver switches the discrete GPU and
// knows its deep idle. What it saved lives in the registry, so a restore
// works in a later process too.
#pragma once
#include "platform/CZoltExtDllNvapi.h"
#include "settings/CNVIDIAHybridGraphics.h"

class CNVIDIAHybridGraphicsWithDeepIdle : public CNVIDIAHybridGraphics {
 public:
  // The GPU interface's hybrid-graphics state entry point: one u32 out, 0 on
  // success; state 1 says the discrete GPU is active, 3 that the machine has
  // no switchable graphics.
  static constexpr DWORD kStateId = 0xE23B68C1;
  static constexpr DWORD kStateDiscreteActive = 1;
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
  DWORD GetReservedState() override { return 0; }
  BOOL SaveAndSetGpu(BOOL discreteAllowed) override;
  BOOL IsDiscreteGpuActive() override;
  DWORD GetReservedMode() override { return 0; }
  BOOL IsSchemeChanged(LPCWSTR schemeText) override;
  // A recorded scheme that reads as the all-zero GUID or the missing-scheme
  // marker names no scheme: nothing is written and the saved flags stay.
  void Restore(BOOL activate) override;
  // The recorded scheme's GUID text; empty when none was recorded.
  virtual CString ReadChangedPowerScheme();

 private:
  // The active scheme's setting follows the GPU that is active now.
  void SyncGpuSetting();
  BOOL ShouldSave();
  void SaveState();
  void WriteGpuIndex();
  // FALSE when the interface is not initialized, lacks the entry point or fails.
  BOOL ReadState(DWORD& state) const;

  const CZoltExtDllNvapi* m_nvapi = nullptr;
  DWORD m_changedAc = 0;
  DWORD m_changedDc = 0;
  DWORD m_targetIndex = 0;
};

// The maker's thermal library ("KVR64.DLL" in the install directory): started
// once per process, unless the firmware is UEFI; the outcome is kept in the
// registry for the process's later questions.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/CZoltExtDll.h"

class CZoltExtDllQkpwr;

class CZoltExtDllKvr : public CZoltExtDll {
 public:
  // Built on the first call, also when first calls arrive in parallel;
  // destroyed when the module unloads.
  static CZoltExtDllKvr* GetInstance();

  // Makes the firmware interface; the thermal library is loaded on the first IsCapable.
  CZoltExtDllKvr();
  ~CZoltExtDllKvr() override;

  // The first call tries the start and stores its outcome as the Data DWORD
  // "AdvancedKVRIsCapable"; later calls read that value back.
  BOOL IsCapable();
  // Whether a start was tried in this process (the first IsCapable ran).
  bool WasStarted() const { return m_startTried.load(std::memory_order_acquire); }
  // The library's advanced thermal feature; the export's answer, or the
  // stored failure code when no start was tried or the library or export is missing.
  DWORD EnableFeature();
  DWORD DisableFeature();

 private:
  BOOL TryStart();
  DWORD CallFeature(LPCSTR exportName);

  std::once_flag m_started;
  std::atomic<bool> m_startTried{false};
  std::unique_ptr<CZoltExtDllQkpwr> m_firmware;
};

// The maker's thermal library ("KVR64.DLL" in the install directory): started
// once per process, unless the firmware is UEFI; the outcome is kept in the
// registry for the process's later questions.
#pragma once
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

 private:
  BOOL TryStart();

  std::once_flag m_started;
  std::unique_ptr<CZoltExtDllQkpwr> m_firmware;
};

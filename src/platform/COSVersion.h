// The operating system's version facts, read once per process.
#pragma once
#include <memory>

#include "windows.h"

class COSVersion {
 public:
  // Built on first use, also when first uses arrive in parallel; lives until
  // the module unloads and is never written afterwards.
  static COSVersion& GetInstance();

  // Reads the facts now; the process uses GetInstance, tests build their own.
  COSVersion();
  virtual ~COSVersion();
  COSVersion(const COSVersion&) = delete;
  COSVersion& operator=(const COSVersion&) = delete;

  // All zero but the size field when GetVersionExW failed.
  const OSVERSIONINFOEXW& VersionInfo() const { return *m_version; }
  const SYSTEM_INFO& SystemInfo() const { return *m_systemInfo; }
  BOOL VersionFailed() const { return m_failed; }

  // The version rule shared by the callers: an NT system above major version
  // `major`, or of exactly that major version with at least minor version
  // `minor` on a workstation. Servers of that major version fail it.
  bool IsNTWorkstationAtLeast(DWORD major, DWORD minor) const;

 private:
  void ReadSystemInfo();

  std::unique_ptr<OSVERSIONINFOEXW> m_version;
  std::unique_ptr<SYSTEM_INFO> m_systemInfo;
  BOOL m_failed = FALSE;
};

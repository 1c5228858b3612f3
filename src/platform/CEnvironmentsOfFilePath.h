// The folders the system finds its installation in and writes its files to,
// worked out once per process. The product's folders under the machine-wide
// and the per-user application-data folders are created when missing.
#pragma once
#include "afx.h"

class CEnvironmentsOfFilePath {
 public:
  // Made on first use, also when first uses arrive in parallel; only read afterwards.
  static CEnvironmentsOfFilePath& GetInstance();

  CEnvironmentsOfFilePath();
  CEnvironmentsOfFilePath(const CEnvironmentsOfFilePath&) = delete;
  CEnvironmentsOfFilePath& operator=(const CEnvironmentsOfFilePath&) = delete;
  virtual ~CEnvironmentsOfFilePath();

  // "" when it could not be determined.
  CString GetOutputPath() const { return m_outputDir; }

  void ReadInstallDir();
  void PrepareUserDir();

 private:
  void PrepareOutputDir();

  CString m_installDir;
  CString m_outputDir;
  CString m_localAppDataDir;
};

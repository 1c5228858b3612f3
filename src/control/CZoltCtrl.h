// The power controller: the install directory, the machine's fixed settings
// and the shared mapping of the product's processes.
#pragma once
#include "afx.h"

class CZoltCtrl {
 public:
  CZoltCtrl();
  virtual ~CZoltCtrl();
  CZoltCtrl(const CZoltCtrl&) = delete;
  CZoltCtrl& operator=(const CZoltCtrl&) = delete;

  // The full initialization the module runs once at first use.
  void Initialize();

  CString GetInstallPath() const;
  BOOL IsNativeX64();
  DWORD GetSystemBrandID();
  void GetBIOSBuildID(CString& id);
  DWORD GetWebAccessPolicy();
  DWORD GetDelayStartup();

  DWORD GetMaxNumOfScheme() const { return m_maxNumOfScheme; }
  DWORD GetMaxLenOfSchemeName() const { return m_maxLenOfSchemeName; }
  DWORD GetMaxLenOfSchemeHint() const { return m_maxLenOfSchemeHint; }
  BOOL IsXPOrLater() const { return m_xpOrLater; }
  BOOL HasXMLPath() const { return m_xmlPathPresent; }
  CString GetXMLPath() const { return m_xmlPath; }
  // The 16 bytes shared with the product's other processes; null when the mapping failed.
  LPVOID GetSharedView() const { return m_sharedView; }

 private:
  void ReadInstallPath();
  void ReadSchemeLimits();
  void ReadXMLPath();
  void OpenSharedMapping();

  DWORD m_maxNumOfScheme = 0;
  DWORD m_maxLenOfSchemeName = 0;
  DWORD m_maxLenOfSchemeHint = 0;
  OSVERSIONINFOW m_version{};
  CString m_installPath;
  BOOL m_xpOrLater = FALSE;
  BOOL m_xmlPathPresent = FALSE;
  CString m_xmlPath;
  HANDLE m_sharedMapping = nullptr;
  LPVOID m_sharedView = nullptr;
};

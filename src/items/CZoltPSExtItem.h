// A power-scheme extension item: one product setting kept per power scheme,
// as two decimal texts (AC and battery power) in the scheme's mirror key, and
// the way to bring it onto the machine. The base itself is the plain item that
// fills a place whose condition failed: it answers 0 to everything.
#pragma once
#include "windows.h"

class CGuid;
class CZoltExtDllGSV;
class CZoltExtDllQkpwr;
class CZoltExtDllZtpi;
class CZoltKorrZtDrv;
class CZoltLCDDrv;

class CZoltPSExtItem {
 public:
  // The operating system's AC and DC values of a scheme, for the items that
  // keep theirs in step with them.
  using OSValuesOf = void (*)(const CGuid& scheme, INT* acValue, INT* dcValue);

  // The plain item: no names, every field zero.
  CZoltPSExtItem() = default;
  CZoltPSExtItem(LPCWSTR acName, LPCWSTR dcName, INT acDefault, INT dcDefault);
  virtual ~CZoltPSExtItem() = default;
  CZoltPSExtItem(const CZoltPSExtItem&) = delete;
  CZoltPSExtItem& operator=(const CZoltPSExtItem&) = delete;

  virtual DWORD SetSupported(DWORD support);
  // 0 for the plain item; every item class answers its stored support value.
  virtual DWORD IsSupported();
  virtual void Save(HKEY key, UINT scheme, INT acValue, INT dcValue);
  virtual DWORD Apply(INT acValue, INT dcValue);
  virtual DWORD GetCurrent(BOOL isAC);
  // Nonzero on success.
  virtual DWORD SetCurrent(BOOL isAC, INT value);
  virtual INT ReadFromKey(HKEY key, BOOL isAC);
  // 0 (not the default) when the scheme's key does not open.
  virtual INT ReadFromScheme(BOOL isAC, UINT scheme);
  // With check: an item whose machine value no longer shows the scheme's value
  // for the other power source is marked modified and left alone.
  virtual DWORD ApplyScheme(UINT scheme, BOOL check);
  virtual DWORD ApplySchemeNow(UINT scheme);

  // The controller's objects, borrowed; each class uses only its own.
  void SetSchemeInterface(CZoltExtDllZtpi* schemeInterface) { m_schemeInterface = schemeInterface; }
  void SetGSV(CZoltExtDllGSV* gsv) { m_gsv = gsv; }
  void SetFirmware(CZoltExtDllQkpwr* firmware) { m_firmware = firmware; }
  void SetKernelDriver(CZoltKorrZtDrv* kernelDriver) { m_kernelDriver = kernelDriver; }
  void SetLCDDriver(CZoltLCDDrv* lcdDriver) { m_lcdDriver = lcdDriver; }

  LPCWSTR GetAcName() const { return m_acName; }
  LPCWSTR GetDcName() const { return m_dcName; }
  INT GetAcDefault() const { return m_acDefault; }
  INT GetDcDefault() const { return m_dcDefault; }
  BOOL IsModified() const { return m_modified; }

  // The scheme's mirror key, which the caller closes; null when the index has
  // no scheme or the key does not open.
  static HKEY OpenSchemeKey(UINT scheme, REGSAM access);
  // "ProhibitModification" of the scheme's key; 0 when it cannot be read.
  static DWORD GetProhibitModification(UINT scheme);

 protected:
  // The stored value for the power source, or its default for a missing,
  // empty or over-long text; 0 when the item has no name for it.
  INT ReadStoredValue(HKEY key, BOOL isAC) const;
  // The raw text, false when it is missing, empty or over-long.
  bool ReadStoredText(HKEY key, LPCWSTR name, INT* value) const;
  // Both texts of the scheme; false when the key does not open or either text
  // is missing or empty (no defaults).
  bool ReadSchemeTexts(UINT scheme, INT* acValue, INT* dcValue) const;
  // The AC value on line power, else the DC value.
  static INT ValueOfPowerSource(INT acValue, INT dcValue);

  // For items whose value the operating system also keeps per scheme: its
  // AC and DC values of the scheme win over the stored ones, and the stored
  // texts are rewritten when they differ. An index without a scheme answers
  // the stored value.
  INT ReadSchemePreferringOS(BOOL isAC, UINT scheme, OSValuesOf osValues);
  // The same for an open scheme key, whose "SchemeID" names the scheme.
  INT ReadKeyPreferringOS(HKEY key, BOOL isAC, OSValuesOf osValues);

  CZoltExtDllZtpi* m_schemeInterface = nullptr;
  CZoltExtDllGSV* m_gsv = nullptr;
  CZoltExtDllQkpwr* m_firmware = nullptr;
  CZoltKorrZtDrv* m_kernelDriver = nullptr;
  CZoltLCDDrv* m_lcdDriver = nullptr;
  DWORD m_support = 0;
  LPCWSTR m_acName = nullptr;
  LPCWSTR m_dcName = nullptr;
  BOOL m_modified = FALSE;
  INT m_dcDefault = 0;
  INT m_acDefault = 0;
};

// Rapid Resume's settings in the product's registry: its switch, and the
// lid-close actions the user chose while it keeps the lid-close action of its
// scheme at "do nothing" (the post-carry actions, item indexes of the
// lid-close action setting).
#pragma once
#include "windows.h"
#include "afx.h"

class CRapidResumeConfig {
 public:
  CRapidResumeConfig() = default;
  virtual ~CRapidResumeConfig() = default;

  // "EnableRapidResume" when Rapid Resume may be on, else 0. On a machine
  // whose first drive spins, without active shock protection and without
  // "DisabledGyrox", it switches Rapid Resume off for good (until the value
  // is written again) and answers 0.
  DWORD IsEnabled();
  void ReadDrive0IsSSD();
  DWORD Drive0IsSSD() const { return m_drive0IsSSD; }
  // The GUID text of the scheme Rapid Resume changed; empty when none.
  void ReadChangedPowerScheme(CString& scheme) const;
  // Store the index and update "IsOrigLidCloseDoNothing" from what both
  // post-carry values then read, also when the store failed. TRUE when the
  // index was stored.
  BOOL SetPostCarryActionAC(DWORD index);
  BOOL SetPostCarryActionDC(DWORD index);
  BOOL WriteIsOrigLidCloseDoNothing(DWORD value);
  // For a global policy written while Rapid Resume is on: a lid-close action
  // of "none" makes that side's post-carry action "do nothing"; with fast
  // flash standby on, a lid-close action of Rapid Resume becomes the
  // post-carry action and the Rapid Resume scheme's lid-close "do nothing".
  void SavePostCarryAction(const GLOBAL_POWER_POLICY& policy);

 private:
  BOOL SetPostCarryAction(LPCWSTR valueName, DWORD index);

  DWORD m_drive0IsSSD = 0;
};

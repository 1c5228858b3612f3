// The display brightness of a scheme, as a level of its brightness back-end.
// The operating system's brightness setting of the scheme wins over the
// stored texts: reads rewrite the texts when they differ, saves write the
// setting too. While "ZOLT_IDLE_TASK_PARAMS" exists, no brightness is changed.
#pragma once
#include <memory>

#include "items/CZoltPSExtItem.h"

class CZoltBrightness;

class CZoltPseLCDBright : public CZoltPSExtItem {
 public:
  // The back-end that CreateBrightnessBackEnd picks for this machine.
  CZoltPseLCDBright();
  // A given back-end, owned from then on.
  explicit CZoltPseLCDBright(std::unique_ptr<CZoltBrightness> backEnd);
  ~CZoltPseLCDBright() override;

  DWORD IsSupported() override;

  void Save(HKEY key, UINT scheme, INT acLevel, INT dcLevel) override;
  DWORD Apply(INT acLevel, INT dcLevel) override;
  DWORD GetCurrent(BOOL isAC) override;
  DWORD SetCurrent(BOOL isAC, INT level) override;
  INT ReadFromKey(HKEY key, BOOL isAC) override;
  INT ReadFromScheme(BOOL isAC, UINT scheme) override;
  DWORD ApplyScheme(UINT scheme, BOOL check) override;
  DWORD ApplySchemeNow(UINT scheme) override;

 protected:
  // True while the idle task holds the brightness.
  static bool IsSuspended();

 private:
  // The stored levels (acStored, dcStored) of the scheme give way to the
  // operating system's; rewrites them through the key of `scheme` when they
  // differ. Answers the operating system's level for isAC, or the stored one
  // when the index has no scheme.
  INT PreferOSLevels(BOOL isAC, UINT scheme, INT acStored, INT dcStored);

  std::unique_ptr<CZoltBrightness> m_backEnd;
};

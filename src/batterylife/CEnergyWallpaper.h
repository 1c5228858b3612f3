// The desktop item: paints the desktop a solid colour in place of the
// wallpaper, pauses the desktop slide show and has the maker's wallpaper tool
// repaint. Its originals: the background colour, the wallpaper path and the
// slide-show setting's indexes; the slide show's own file waits under a
// backup name while the item's change is in place.
#pragma once
#include "afx.h"
#include "batterylife/CExtremeBatteryLifeItem.h"

class CEnergyWallpaper : public CExtremeBatteryLifeItem {
 public:
  CEnergyWallpaper();

  BOOL IsCapable() override { return TRUE; }
  BOOL IsEstimable() override { return TRUE; }
  DWORD GetSavedPower() override;
  BOOL SaveOriginal() override;
  BOOL Apply() override;
  BOOL Restore() override;
  LPCWSTR GetValueName() const override { return u"EnergyWallpaper"; }

 private:
  BOOL SaveSlideShow();
  BOOL PauseSlideShow();
  BOOL RestoreSlideShow();

  CString m_slideShowPath;
  CString m_slideShowBackupPath;
};

#include "batterylife/CEnergyWallpaper.h"

#include "batterylife/ExtremeBatteryLifeKeys.h"
#include "batterylife/ReadEblOriginalScheme.h"
#include "batterylife/StartQuotedProgram.h"
#include "control/CZoltCtrl.h"
#include "control/RegistrySettings.h"
#include "platform/COSVersion.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdvancedSettings.h"
#include "settings/CInvalidIndexItem.h"
#include "windows.h"

namespace {

constexpr WCHAR kColourValue[] = u"EnergyWallpaperBK";
constexpr WCHAR kWallpaperValue[] = u"EnergyWallpaperWP";
constexpr WCHAR kSlideShowDc[] = u"SlideShowDC";
constexpr WCHAR kSlideShowAc[] = u"SlideShowAC";
constexpr DWORD kSaving = 100;

// Only systems from Windows 7 on have the desktop slide show.
bool HasSlideShow() { return COSVersion::GetInstance().IsNTWorkstationAtLeast(6, 1); }

bool Exists(const CString& path) { return !path.IsEmpty() && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

COLORREF Background() { return GetSysColor(COLOR_BACKGROUND); }

CString PresentWallpaper() { return ReadUserOrMachineString(u"Control Panel\\Desktop", u"Wallpaper", u""); }

COLORREF EnergyColour() { return ReadDataDword(u"EnergyWallpaperToColor", 0); }

BOOL SetBackground(COLORREF colour) {
  const INT element = COLOR_BACKGROUND;
  return SetSysColors(1, &element, &colour);
}

BOOL SetWallpaper(const CString& path) {
  return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<WCHAR*>(path.GetString()),
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

// The tool runs on its own: neither waited for nor asked how it ended.
void StartWallpaperTool(LPCWSTR argument) {
  const CString installPath = CZoltCtrl().GetInstallPath();
  // Without an install path the tool would be looked for at the drive's root.
  if (installPath.IsEmpty()) return;
  PROCESS_INFORMATION process;
  if (!StartQuotedProgram(installPath + u"\\qkelpwr.exe", argument, process)) return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

CEnergyWallpaper::CEnergyWallpaper() {
  if (!HasSlideShow()) return;
  WCHAR folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE)) return;
  const CString themes = CString(folder) + u"\\Microsoft\\Windows\\Themes\\";
  m_slideShowPath = themes + u"slideshow.ini";
  m_slideShowBackupPath = themes + u"slideshow.bak";
}

DWORD CEnergyWallpaper::GetSavedPower() {
  return EnergyColour() != Background() || !PresentWallpaper().IsEmpty() ? kSaving : 0;
}

BOOL CEnergyWallpaper::SaveOriginal() {
  if (!SaveSlideShow()) return FALSE;
  const COLORREF colour = Background();
  const CString wallpaper = PresentWallpaper();
  if (!WriteUserDword(kEblOriginalKey, kColourValue, colour)) return FALSE;
  // With its terminator, so that "no wallpaper" is stored as a value and not mistaken for none saved.
  return WriteUserString(kEblOriginalKey, kWallpaperValue, wallpaper.GetString(),
                         static_cast<DWORD>((wallpaper.GetLength() + 1) * sizeof(WCHAR)));
}

// The indexes are saved before the file is moved, so a failed save leaves the
// slide show's file where it was. The file is moved only for an item that is
// going to be applied, and a backup already there is an original not yet
// restored: it is kept, never replaced.
BOOL CEnergyWallpaper::SaveSlideShow() {
  if (!HasSlideShow()) return TRUE;
  CAdvancedSettings settings(NoGuid());
  settings.LoadActiveScheme();
  CRegularIndexPowerSetting& slideShow = settings.GetDesktop()->m_slideShow;
  const CIndexItem* dc = slideShow.GetDcItem();
  const CIndexItem* ac = slideShow.GetAcItem();
  if (dc == CInvalidIndexItem::Shared() || ac == CInvalidIndexItem::Shared()) return FALSE;
  if (!WriteUserDword(kEblOriginalKey, kSlideShowDc, dc->GetIndex())) return FALSE;
  if (!WriteUserDword(kEblOriginalKey, kSlideShowAc, ac->GetIndex())) return FALSE;
  if (IsEnabled() && Exists(m_slideShowPath) && !Exists(m_slideShowBackupPath))
    MoveFileW(m_slideShowPath, m_slideShowBackupPath);
  return TRUE;
}

BOOL CEnergyWallpaper::Apply() {
  if (!IsEnabled()) return TRUE;
  PauseSlideShow();
  const COLORREF colour = EnergyColour();
  StartWallpaperTool(colour != 0 ? u"/white" : u"/black");
  if (colour == Background() && PresentWallpaper().IsEmpty()) return TRUE;
  if (!SetBackground(colour)) return FALSE;
  return SetWallpaper(CString());
}

BOOL CEnergyWallpaper::PauseSlideShow() {
  if (!HasSlideShow()) return TRUE;
  CAdvancedSettings settings(NoGuid());
  settings.LoadActiveScheme();
  CRegularIndexPowerSetting& slideShow = settings.GetDesktop()->m_slideShow;
  slideShow.WriteDcIndex(1);
  slideShow.WriteAcIndex(1);
  settings.Activate();
  return TRUE;
}

BOOL CEnergyWallpaper::Restore() {
  DWORD colour = 0;
  CString wallpaper;
  if (!QueryUserOrMachineString(kEblOriginalKey, kWallpaperValue, wallpaper) ||
      !QueryUserOrMachineDword(kEblOriginalKey, kColourValue, colour)) {
    return FALSE;
  }
  StartWallpaperTool(u"/x");
  if (!SetWallpaper(wallpaper)) return FALSE;
  if (!SetBackground(colour)) return FALSE;
  RestoreSlideShow();
  return TRUE;
}

BOOL CEnergyWallpaper::RestoreSlideShow() {
  if (!HasSlideShow()) return TRUE;
  if (Exists(m_slideShowBackupPath)) {
    if (Exists(m_slideShowPath)) DeleteFileW(m_slideShowPath);
    MoveFileW(m_slideShowBackupPath, m_slideShowPath);
  }
  DWORD ac = 0;
  DWORD dc = 0;
  if (!QueryUserOrMachineDword(kEblOriginalKey, kSlideShowAc, ac) ||
      !QueryUserOrMachineDword(kEblOriginalKey, kSlideShowDc, dc)) {
    return TRUE;
  }
  CAdvancedSettings settings{CGuid(ReadEblOriginalScheme())};
  CRegularIndexPowerSetting& slideShow = settings.GetDesktop()->m_slideShow;
  slideShow.WriteAcIndex(ac);
  slideShow.WriteDcIndex(dc);
  if (settings.IsActiveScheme()) settings.Activate();
  return TRUE;
}

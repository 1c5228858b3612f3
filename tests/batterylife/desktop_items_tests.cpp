/*
 * Drives CEnergyWallpaper and CHideSidebar on an emulated desktop and checks the registry, files,
 * windows and launched processes they leave behind. SaveOriginal records the present state under
 * kOriginal, and Restore works from that record and fails without it. Saving has to come before
 * Apply, which changes the very values to be recorded. The wallpaper item also moves the
 * slide-show file to a backup when it saves while enabled, and Restore moves it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "batterylife/CEnergyWallpaper.h"
#include "batterylife/CHideSidebar.h"
#include "ebl_item_fixture.h"
#include "emu/files.h"
#include "emu/power.h"
#include "emu/user.h"
#include "notebook/desktop.h"
#include "notebook/named_profiles.h"
#include "platform/GuidTextAndMarkers.h"
#include "settings/CAdvancedSettings.h"

namespace {

using ebl_item_fixture::kOriginal;
using ebl_item_fixture::OriginalDword;
using ebl_item_fixture::OriginalText;

constexpr char16_t kBalanced[] = u"381B4222-F694-41F0-9685-FF5BB260DF2E";
constexpr char16_t kWallpaper[] = u"C:\\Windows\\Web\\Wallpaper\\Windows\\img0.jpg";
// A COLORREF keeps blue in its third byte and red in the lowest: this is blue 0x80, green 0x40,
// red 0.
constexpr COLORREF kBlue = 0x00804000;
// Ends with the closing quote and a space, so that cutting it off a command line leaves the bare
// argument, such as /white.
constexpr char16_t kTool[] = u"\"C:\\Program Files (x86)\\Tavrin\\ZOLTV\\qkelpwr.exe\" ";

// Swaps the last three characters, so the path has to end in a three-letter extension. The backup
// lies in the same folder.
std::u16string Backup() {
  std::u16string path = notebook::SlideShowFile();
  return path.replace(path.size() - 3, 3, u"bak");
}

std::u16string StoredWallpaper() {
  const auto value = emu::registry::GetValue(u"HKCU\\Control Panel\\Desktop", u"Wallpaper");
  if (!value) return u"<none>";
  std::u16string text(value->data.size() / 2, u'\0');
  std::memcpy(text.data(), value->data.data(), text.size() * 2);
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

// The slide-show setting of the running scheme, AC then DC.
std::pair<UINT, UINT> SlideShow() {
  CAdvancedSettings settings(NoGuid());
  // Looks up the running scheme at the time of the call, so a test has to activate the scheme it
  // means beforehand.
  settings.LoadActiveScheme();
  CRegularIndexPowerSetting& slideShow = settings.GetDesktop()->m_slideShow;
  return {slideShow.GetAcItem()->GetIndex(), slideShow.GetDcItem()->GetIndex()};
}

std::vector<std::u16string> ToolArguments() {
  std::vector<std::u16string> arguments;
  for (const auto& launch : emu::processes::LaunchLog()) {
    const std::u16string prefix = kTool;
    // A launch of some other program is kept in angle brackets, so it fails the comparison instead
    // of going unnoticed.
    arguments.push_back(launch.commandLine.rfind(prefix, 0) == 0 ? launch.commandLine.substr(prefix.size())
                                                                 : u"<" + launch.commandLine + u">");
  }
  return arguments;
}

using Arguments = std::vector<std::u16string>;

void SetEnergyColour(COLORREF colour) {
  ASSERT_TRUE(emu::registry::SetDword(u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data", u"EnergyWallpaperToColor", colour));
}

class DesktopItems : public ebl_item_fixture::EblItemTest {
 protected:
  void SetUp() override {
    EblItemTest::SetUp();
    emu::power::SetActiveScheme(kBalanced);
    ASSERT_TRUE(emu::registry::SetString(kOriginal, u"", u"{381B4222-F694-41F0-9685-FF5BB260DF2E}"));
  }
};

TEST_F(DesktopItems, WallpaperSaveRecordsTheDesktopAndMovesTheSlideShowOnlyWhenEnabled) {
  CEnergyWallpaper item;
  EXPECT_TRUE(item.IsCapable());
  const auto slideShow = SlideShow();
  ASSERT_TRUE(emu::files::Exists(notebook::SlideShowFile()));

  // Not enabled yet: the values are recorded all the same, but the slide-show file stays where it
  // is.
  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_EQ(OriginalDword(u"EnergyWallpaperBK"), kBlue);
  EXPECT_EQ(OriginalText(u"EnergyWallpaperWP"), kWallpaper);
  EXPECT_EQ(OriginalDword(u"SlideShowAC"), slideShow.first);
  EXPECT_EQ(OriginalDword(u"SlideShowDC"), slideShow.second);
  EXPECT_TRUE(emu::files::Exists(notebook::SlideShowFile()));
  EXPECT_FALSE(emu::files::Exists(Backup()));

  ASSERT_TRUE(item.SetEnabled(1));
  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_FALSE(emu::files::Exists(notebook::SlideShowFile()));
  EXPECT_TRUE(emu::files::Exists(Backup()));

  // A backup still there holds an original never restored: it is kept.
  const auto original = emu::files::ReadBytes(Backup());
  // The content differs from the original's, so a save that overwrote the backup would be caught.
  ASSERT_TRUE(emu::files::PutBytes(notebook::SlideShowFile(), "[Slideshow]\r\n"));
  ASSERT_TRUE(item.SaveOriginal());
  EXPECT_EQ(emu::files::ReadBytes(Backup()), original);
  EXPECT_EQ(emu::files::ReadBytes(notebook::SlideShowFile()), "[Slideshow]\r\n");
}

TEST_F(DesktopItems, WallpaperSaveFailsWithoutASchemeAndLeavesTheFile) {
  CEnergyWallpaper item;
  ASSERT_TRUE(item.SetEnabled(1));
  // No scheme has this GUID, so there are no slide-show steps to record. The save has to fail
  // before it moves the file, or the slide show would be lost without a record.
  emu::power::SetActiveScheme(u"00000000-0000-0000-0000-000000000001");
  EXPECT_FALSE(item.SaveOriginal());
  EXPECT_TRUE(emu::files::Exists(notebook::SlideShowFile()));
  EXPECT_EQ(OriginalDword(u"SlideShowDC"), std::nullopt);
}

TEST_F(DesktopItems, WallpaperApplyPaintsTheEnergyColourAndPausesTheSlideShow) {
  struct Case {
    COLORREF colour;
    const char16_t* argument;
  };
  // The tool is told only white or black: colour 0 gives /black, and the mixed colour 0x00123456
  // gives /white just as full white does. The desktop background still gets the exact colour.
  for (const Case& c : {Case{0x00FFFFFF, u"/white"}, Case{0, u"/black"}, Case{0x00123456, u"/white"}}) {
    SCOPED_TRACE(c.colour);
    Reinstall(notebook::DefaultProfile());
    emu::power::SetActiveScheme(kBalanced);
    SetEnergyColour(c.colour);
    CEnergyWallpaper item;
    EXPECT_EQ(item.GetSavedPower(), 100u);
    // Not enabled: nothing changes.
    EXPECT_TRUE(item.Apply());
    EXPECT_EQ(ToolArguments(), Arguments{});
    EXPECT_EQ(emu::user::Wallpaper(), kWallpaper);

    ASSERT_TRUE(item.SetEnabled(1));
    EXPECT_TRUE(item.Apply());
    EXPECT_EQ(ToolArguments(), Arguments{c.argument});
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), c.colour);
    EXPECT_EQ(emu::user::Wallpaper(), u"");
    // The live desktop and the stored value are checked apart, since the stored one decides what
    // the next logon shows.
    EXPECT_EQ(StoredWallpaper(), u"");
    EXPECT_EQ(SlideShow(), (std::pair<UINT, UINT>{1, 1}));
    // The started tool has to end before the next row reinstalls the machine.
    emu::processes::WaitForAllEnded();
  }
}

TEST_F(DesktopItems, WallpaperApplyChangesNothingOnADesktopAlreadyInTheColour) {
  Reinstall(notebook::ProfileNamed("plain_desktop"));
  emu::power::SetActiveScheme(kBalanced);
  CEnergyWallpaper item;
  ASSERT_TRUE(item.SetEnabled(1));
  EXPECT_EQ(item.GetSavedPower(), 0u);
  // A desktop call now would fail the item: none is made.
  emu::user::FailNextDesktopChange(ERROR_ACCESS_DENIED);
  EXPECT_TRUE(item.Apply());
  // The tool is started even so; only the desktop calls are left out.
  EXPECT_EQ(ToolArguments(), Arguments{u"/black"});

  // The colour changed since: the next apply paints with it.
  SetEnergyColour(0x00FFFFFF);
  EXPECT_EQ(item.GetSavedPower(), 100u);
  // The armed failure covers one desktop call. The first Apply meets it and leaves the background
  // at 0; the second goes through, which shows that a failed attempt does not block a retry.
  emu::user::FailNextDesktopChange(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(item.Apply());
  EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0u);
  EXPECT_TRUE(item.Apply());
  EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x00FFFFFFu);
}

TEST_F(DesktopItems, WallpaperRestorePutsTheDesktopBack) {
  CEnergyWallpaper item;
  const auto slideShow = SlideShow();
  ASSERT_TRUE(item.SetEnabled(1));
  SetEnergyColour(0x00FFFFFF);
  ASSERT_TRUE(item.SaveOriginal());
  ASSERT_TRUE(item.Apply());
  const auto original = emu::files::ReadBytes(Backup());
  // A file that appears while the mode is on gives way to the backup: the restore has to overwrite
  // it and then leave no backup behind.
  ASSERT_TRUE(emu::files::PutBytes(notebook::SlideShowFile(), "made meanwhile"));

  EXPECT_TRUE(item.Restore());
  // The log still holds the launch made by Apply, so /white comes before the /x of the restore.
  EXPECT_EQ(ToolArguments(), (Arguments{u"/white", u"/x"}));
  EXPECT_EQ(emu::user::Wallpaper(), kWallpaper);
  EXPECT_EQ(StoredWallpaper(), kWallpaper);
  EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), kBlue);
  EXPECT_EQ(SlideShow(), slideShow);
  EXPECT_EQ(emu::files::ReadBytes(notebook::SlideShowFile()), original);
  EXPECT_FALSE(emu::files::Exists(Backup()));
}

TEST_F(DesktopItems, WallpaperRestoreNeedsSavedValues) {
  CEnergyWallpaper item;
  ASSERT_TRUE(item.SetEnabled(1));
  // With nothing recorded the restore has to stop before its first change: no tool is started, and
  // wallpaper and colour stay.
  EXPECT_FALSE(item.Restore());
  EXPECT_EQ(ToolArguments(), Arguments{});
  EXPECT_EQ(emu::user::Wallpaper(), kWallpaper);
  EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), kBlue);

  // No wallpaper is a saved value too, and is restored as such.
  Reinstall(notebook::ProfileNamed("plain_desktop"));
  emu::power::SetActiveScheme(kBalanced);
  ASSERT_TRUE(emu::registry::SetString(kOriginal, u"", u"{381B4222-F694-41F0-9685-FF5BB260DF2E}"));
  ASSERT_TRUE(item.SaveOriginal());
  emu::user::SetWallpaper(kWallpaper);
  EXPECT_TRUE(item.Restore());
  EXPECT_EQ(emu::user::Wallpaper(), u"");

  // A desktop call that fails fails the restore.
  emu::user::FailNextDesktopChange(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(item.Restore());
}

// The saving is 150 while the sidebar shows and 0 while it is hidden. Restore goes by the saved
// value and not by what the user did meanwhile: in the last row the window was hidden at the save
// and shown later, and it ends up hidden again.
TEST_F(DesktopItems, SidebarIsHiddenAndShownAgainOnlyIfItWasShown) {
  struct Case {
    const char* what;
    bool visibleBefore;
    bool visibleMeanwhile;  // as the user left it before the switch-off
    DWORD saved;
    DWORD saving;
  };
  const Case cases[] = {
      {"shown", true, false, 1, 150},
      {"shown, then shown by the user", true, true, 1, 150},
      {"hidden by the user", false, false, 0, 0},
      {"hidden, then shown by the user", false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reinstall(notebook::DefaultProfile());
    const HWND sidebar = notebook::SidebarWindow();
    ShowWindow(sidebar, c.visibleBefore ? SW_SHOW : SW_HIDE);
    CHideSidebar item;
    EXPECT_TRUE(item.IsCapable());
    ASSERT_TRUE(item.SetEnabled(1));
    EXPECT_EQ(item.GetSavedPower(), c.saving);
    ASSERT_TRUE(item.SaveOriginal());
    EXPECT_EQ(OriginalDword(u"HideSidebar"), c.saved);
    EXPECT_TRUE(item.Apply());
    EXPECT_FALSE(IsWindowVisible(sidebar));
    ShowWindow(sidebar, c.visibleMeanwhile ? SW_SHOW : SW_HIDE);
    EXPECT_TRUE(item.Restore());
    EXPECT_EQ(IsWindowVisible(sidebar) != FALSE, c.visibleBefore);
  }
}

TEST_F(DesktopItems, SidebarItemWithoutTheWindowOrASavedValueDoesNothing) {
  CHideSidebar item;
  ASSERT_TRUE(item.SetEnabled(1));
  EXPECT_FALSE(item.Restore());
  EXPECT_TRUE(IsWindowVisible(notebook::SidebarWindow()));

  // The same item is kept across the new machine. Its answers change with the window and then with
  // the NLS value, so it asks again on each call and keeps no earlier result.
  Reinstall(notebook::ProfileNamed("plain_desktop"));
  EXPECT_FALSE(item.IsCapable());
  EXPECT_EQ(item.GetSavedPower(), 0u);
  EXPECT_FALSE(item.SaveOriginal());
  EXPECT_EQ(OriginalDword(u"HideSidebar"), std::nullopt);
  // A saved value alone is not enough: without a window to show, the restore still fails.
  ASSERT_TRUE(emu::registry::SetDword(kOriginal, u"HideSidebar", 1));
  EXPECT_FALSE(item.Restore());
  // The NLS switch makes it capable all the same.
  emu::registry::SetString(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\NLS", u"", u"1");
  EXPECT_TRUE(item.IsCapable());
}

}  // namespace

/*
 * Checks system colours and the desktop wallpaper through the Win32 calls, using emu::user to
 * inject failures and read the state behind them. The wallpaper lives in two places, the current
 * one and the user's registry value, and the two helpers read one each so that tests can tell
 * which of them a call changed.
 */
#include <gtest/gtest.h>

#include "emu/user.h"
#include "windows.h"

namespace {

std::u16string storedWallpaper() {
  WCHAR value[MAX_PATH] = {};
  DWORD size = sizeof(value);
  DWORD type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Control Panel\\Desktop", 0, KEY_READ, &key) != ERROR_SUCCESS) return u"<none>";
  LONG status = RegQueryValueExW(key, u"Wallpaper", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::u16string(value) : u"<none>";
}

std::u16string currentWallpaper() {
  WCHAR path[MAX_PATH] = u"junk";
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0));
  return path;
}

TEST(SysColors, SetAllOrNothing) {
  INT elements[] = {COLOR_BACKGROUND};
  COLORREF colors[] = {0x00FFFFFF};
  ASSERT_TRUE(SetSysColors(1, elements, colors));
  EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x00FFFFFFu);

  // Element 99 does not exist, so the whole call is refused and the valid background entry before
  // it is not applied either.
  INT mixed[] = {COLOR_BACKGROUND, 99};
  COLORREF two[] = {0x00123456, 1};
  EXPECT_FALSE(SetSysColors(2, mixed, two));
  EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x00FFFFFFu);
  EXPECT_EQ(GetSysColor(99), 0u);

  emu::user::FailNextDesktopChange(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetSysColors(1, elements, two));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(emu::user::SysColor(COLOR_BACKGROUND), 0x00FFFFFFu);
}

TEST(Wallpaper, SetStoresForTheUserOnlyWhenAsked) {
  WCHAR photo[] = u"C:\\Users\\User\\Pictures\\beach.jpg";
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, photo, 0));
  EXPECT_EQ(currentWallpaper(), photo);
  EXPECT_EQ(storedWallpaper(), u"<none>");

  // An empty path removes the wallpaper, and with SPIF_UPDATEINIFILE it is stored as an empty
  // value, not deleted.
  WCHAR none[] = u"";
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, none, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  EXPECT_EQ(currentWallpaper(), u"");
  EXPECT_EQ(storedWallpaper(), u"");
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, photo, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  EXPECT_EQ(storedWallpaper(), photo);
}

TEST(Wallpaper, GetIsBoundedAndFailuresChangeNothing) {
  emu::user::SetWallpaper(u"C:\\w.bmp");
  // The path has 8 characters and needs a ninth place for its terminator, so a size of 8 fails and
  // 9 is just enough.
  WCHAR small[8];
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETDESKWALLPAPER, 8, small, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  WCHAR fits[9];
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETDESKWALLPAPER, 9, fits, 0));

  emu::user::FailNextDesktopChange(ERROR_GEN_FAILURE);
  WCHAR none[] = u"";
  EXPECT_FALSE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, none, SPIF_UPDATEINIFILE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_EQ(emu::user::Wallpaper(), u"C:\\w.bmp");
  EXPECT_EQ(storedWallpaper(), u"<none>");
  EXPECT_FALSE(SystemParametersInfoW(0x1234, 0, nullptr, 0));
}

}  // namespace

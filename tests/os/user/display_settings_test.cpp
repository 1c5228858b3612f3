/*
 * Exercises the enumeration and change of display modes against a fixed list of four. Each test
 * starts in the same mode, fills a DEVMODEW and compares the call's result with the current mode
 * and the registry mode, which can differ. A change is worked out from the fields flagged in
 * dmFields laid over the current mode, and the outcome has to match an offered mode exactly.
 * Failures and special results are injected through emu::user and last for one call.
 */
#include <gtest/gtest.h>

#include "emu/user.h"
#include "windows.h"

namespace {

using emu::user::DisplayMode;

// Width, height, bits per pixel and refresh rate, in that order. The second and fourth modes
// differ from the first in a single value, so a test can move between them by flagging one or two
// fields.
constexpr DisplayMode k60{1366, 768, 32, 60};
constexpr DisplayMode k40{1366, 768, 32, 40};
constexpr DisplayMode k50Elsewhere{1920, 1080, 32, 50};
constexpr DisplayMode k16Bit60{1366, 768, 16, 60};

class DisplaySettings : public testing::Test {
 protected:
  // The order of the list matters: tests enumerate by index and expect 60, 40, 50 and 60 Hz, with
  // the 16-bit mode at index 3.
  void SetUp() override { emu::user::SetDisplayModes({k60, k40, k50Elsewhere, k16Bit60}, k60); }

  // The caller must set dmSize before a call, because it tells the function how much of the record
  // it may write.
  static DEVMODEW blankRecord() {
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    return dm;
  }
  static DEVMODEW current() {
    DEVMODEW dm = blankRecord();
    EXPECT_TRUE(EnumDisplaySettingsExW(nullptr, ENUM_CURRENT_SETTINGS, &dm, 0));
    return dm;
  }
};

TEST_F(DisplaySettings, EnumeratesModesThenFails) {
  std::vector<DWORD> frequencies;
  DEVMODEW dm = blankRecord();
  DWORD i = 0;
  // Indexes 0 to 3 succeed and index 4 fails, which ends the loop.
  while (EnumDisplaySettingsExW(nullptr, i, &dm, 0)) {
    frequencies.push_back(dm.dmDisplayFrequency);
    ++i;
  }
  EXPECT_EQ(frequencies, (std::vector<DWORD>{60, 40, 50, 60}));
  ASSERT_TRUE(EnumDisplaySettingsW(u"\\\\.\\DISPLAY1", 3, &dm));
  EXPECT_EQ(dm.dmBitsPerPel, 16u);
  EXPECT_EQ(dm.dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(dm.dmDriverExtra, 0);
  EXPECT_EQ(dm.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY),
            static_cast<DWORD>(DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY));

  dm = current();
  EXPECT_EQ(dm.dmPelsWidth, 1366u);
  EXPECT_EQ(dm.dmPelsHeight, 768u);
  EXPECT_EQ(dm.dmDisplayFrequency, 60u);
  EXPECT_FALSE(EnumDisplaySettingsW(u"\\\\.\\DISPLAY2", ENUM_CURRENT_SETTINGS, &dm));
}

TEST_F(DisplaySettings, SmallerRecordIsWrittenOnlyUpToItsSize) {
  BYTE buffer[sizeof(DEVMODEW)];
  std::memset(buffer, 0xEE, sizeof(buffer));
  DEVMODEW head{};
  // The record claims to end just before dmICMMethod, so that field's bytes must still hold the
  // 0xEE filler after the call, while the frequency, which lies earlier, is filled in.
  head.dmSize = offsetof(DEVMODEW, dmICMMethod);
  std::memcpy(buffer, &head, head.dmSize);
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer);
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, dm));
  EXPECT_EQ(dm->dmDisplayFrequency, 60u);
  EXPECT_EQ(buffer[offsetof(DEVMODEW, dmICMMethod)], 0xEE);

  DEVMODEW tiny{};
  // Too small to hold the fields the call has to fill in, so it is refused, not partly written.
  tiny.dmSize = 100;
  SetLastError(0);
  EXPECT_FALSE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &tiny));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(DisplaySettings, TestChangesNothing) {
  DEVMODEW dm = current();
  // Only the frequency is flagged; 40 Hz is offered at the current size and depth, 75 Hz is not.
  dm.dmDisplayFrequency = 40;
  dm.dmFields = DM_DISPLAYFREQUENCY;
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
  dm.dmDisplayFrequency = 75;
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_TEST, nullptr), DISP_CHANGE_BADMODE);
  EXPECT_EQ(emu::user::CurrentMode(), k60);
  EXPECT_EQ(emu::user::RegistryMode(), k60);
  // Test calls are logged too, accepted or not. The first entry shows the complete mode k40,
  // though only the frequency was flagged, so the log holds the merged request.
  auto log = emu::user::DisplayChanges();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].requested, k40);
  EXPECT_EQ(log[1].result, DISP_CHANGE_BADMODE);
}

TEST_F(DisplaySettings, FieldsNotFlaggedKeepTheirValue) {
  DEVMODEW dm = blankRecord();
  // 640x480 at 8 bits is not offered, so success proves that the three unflagged values were
  // ignored and only the 40 Hz was used.
  dm.dmPelsWidth = 640;
  dm.dmPelsHeight = 480;
  dm.dmBitsPerPel = 8;
  dm.dmDisplayFrequency = 40;
  dm.dmFields = DM_DISPLAYFREQUENCY;
  EXPECT_EQ(ChangeDisplaySettingsW(&dm, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(emu::user::CurrentMode(), k40);

  // Starts from k40 now. Going to k16Bit60 takes both depth and frequency, as 16 bits is offered
  // only at 60 Hz; the stale 640x480 in the record still has no effect.
  dm.dmBitsPerPel = 16;
  dm.dmDisplayFrequency = 60;
  dm.dmFields = DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
  EXPECT_EQ(ChangeDisplaySettingsW(&dm, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(emu::user::CurrentMode(), k16Bit60);
}

TEST_F(DisplaySettings, ModeMustBeOfferedAsAWhole) {
  // 50 Hz exists, but only at another resolution.
  DEVMODEW dm = current();
  dm.dmDisplayFrequency = 50;
  dm.dmFields = DM_DISPLAYFREQUENCY;
  // The merged request is 1366x768, 32 bits, 50 Hz, which matches no entry. A refused change
  // leaves the registry mode alone even with CDS_UPDATEREGISTRY.
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_UPDATEREGISTRY, nullptr), DISP_CHANGE_BADMODE);
  EXPECT_EQ(emu::user::CurrentMode(), k60);
  EXPECT_EQ(emu::user::RegistryMode(), k60);
}

TEST_F(DisplaySettings, RegistryModeChangesOnlyWhenAsked) {
  DEVMODEW dm = current();
  dm.dmDisplayFrequency = 40;
  dm.dmFields = DM_DISPLAYFREQUENCY;
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(emu::user::CurrentMode(), k40);
  EXPECT_EQ(emu::user::RegistryMode(), k60);
  DEVMODEW reg = blankRecord();
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_REGISTRY_SETTINGS, &reg));
  EXPECT_EQ(reg.dmDisplayFrequency, 60u);

  // A null record goes back to the registry mode.
  EXPECT_EQ(ChangeDisplaySettingsW(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(emu::user::CurrentMode(), k60);

  // The record still asks for 40 Hz; this time both modes move to it.
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_UPDATEREGISTRY, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(emu::user::CurrentMode(), k40);
  EXPECT_EQ(emu::user::RegistryMode(), k40);
}

TEST_F(DisplaySettings, BadParametersAndFlags) {
  DEVMODEW dm = current();
  // An arbitrary non-null handle: the window parameter is reserved and must be null.
  HWND someWindow = reinterpret_cast<HWND>(0x10012);
  EXPECT_EQ(ChangeDisplaySettingsExW(u"\\\\.\\DISPLAY2", &dm, nullptr, 0, nullptr), DISP_CHANGE_BADPARAM);
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, someWindow, 0, nullptr), DISP_CHANGE_BADPARAM);
  // CDS_GLOBAL has meaning only together with CDS_UPDATEREGISTRY, so alone it is refused.
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_GLOBAL, nullptr), DISP_CHANGE_BADFLAGS);
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, 0x100, nullptr), DISP_CHANGE_BADFLAGS);
  // Device, window and flags are valid here, so only the short size can cause the refusal.
  dm.dmSize = 64;
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, 0, nullptr), DISP_CHANGE_BADPARAM);
}

TEST_F(DisplaySettings, InjectedResultAppliesToTheNextRealChange) {
  DEVMODEW dm = current();
  dm.dmDisplayFrequency = 40;
  dm.dmFields = DM_DISPLAYFREQUENCY;
  // The CDS_TEST call succeeds without using up the injected result. The next real change gets it
  // and alters neither mode, and the one after that works normally.
  emu::user::InjectNextChangeResult(DISP_CHANGE_RESTART);
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_UPDATEREGISTRY, nullptr), DISP_CHANGE_RESTART);
  EXPECT_EQ(emu::user::CurrentMode(), k60);
  EXPECT_EQ(emu::user::RegistryMode(), k60);
  EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &dm, nullptr, CDS_UPDATEREGISTRY, nullptr), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(emu::user::CurrentMode(), k40);
}

TEST_F(DisplaySettings, EnumFailureCarriesItsError) {
  emu::user::FailNextEnum(ERROR_GEN_FAILURE);
  DEVMODEW dm = blankRecord();
  EXPECT_FALSE(EnumDisplaySettingsExW(nullptr, ENUM_CURRENT_SETTINGS, &dm, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
  // The same call now succeeds, so the injected failure was spent on the first one.
  EXPECT_TRUE(EnumDisplaySettingsExW(nullptr, ENUM_CURRENT_SETTINGS, &dm, 0));
}

}  // namespace

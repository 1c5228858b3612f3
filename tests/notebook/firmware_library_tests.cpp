// The notebook's firmware-interface library as any caller sees it: loaded by
// path, exports by name, records as bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "emu/files.h"
#include "emu/machine.h"
#include "emu/registry.h"
#include "notebook/firmware_library.h"
#include "notebook/lid_beep.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

using notebook::FirmwareConfig;
using Bytes = std::vector<BYTE>;
using RecordFn = DWORD (*)(BYTE*);

constexpr char16_t kDir[] = u"C:\\Program Files (x86)\\Tavrin\\ZOLTV";

// Copies the bytes, so the offset need not be aligned for a DWORD. Nothing checks the range:
// offset + 4 must not exceed the record's size.
DWORD Dword(const Bytes& b, size_t offset) {
  DWORD v;
  std::memcpy(&v, b.data() + offset, sizeof(v));
  return v;
}
void PutWord(Bytes& b, size_t offset, WORD v) { std::memcpy(b.data() + offset, &v, sizeof(v)); }
void PutDword(Bytes& b, size_t offset, DWORD v) { std::memcpy(b.data() + offset, &v, sizeof(v)); }

// Keeps one loaded copy of the library per test. Install has to run before either Call, since both
// look exports up in module_.
class FirmwareLibrary : public testing::Test {
 protected:
  void Install(const FirmwareConfig& config = {}) {
    // The same directory goes to the installer and to FirmwareLibraryPath, otherwise the load
    // would look for the file elsewhere.
    notebook::InstallFirmwareLibrary(config, kDir, notebook::Files::Put);
    module_ = LoadLibraryW(notebook::FirmwareLibraryPath(kDir).c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    // A test that frees the library itself and loads no other must set module_ to null, or it
    // would be released twice here.
    if (module_ != nullptr) FreeLibrary(module_);
  }
  DWORD Call(const char* name, Bytes& record) const {
    const auto fn = ProcAs<RecordFn>(GetProcAddress(module_, name));
    EXPECT_NE(fn, nullptr) << name;
    // 0xDEAD stands in for a status when the export is missing, so the caller's comparison fails
    // as well instead of the test calling through null.
    return fn != nullptr ? fn(record.data()) : 0xDEAD;
  }
  // For exports without a record. A missing export shows up here through the 0xDEAD answer alone.
  DWORD Call(const char* name) const {
    const auto fn = ProcAs<DWORD (*)()>(GetProcAddress(module_, name));
    return fn != nullptr ? fn() : 0xDEAD;
  }

  HMODULE module_ = nullptr;
};

// Each row writes one value into a zeroed record, calls the set export, then compares both the
// returned status and the firmware state. A refused set must leave the field at its initial value:
// brightness 8 is refused and the level stays 5.
TEST_F(FirmwareLibrary, SetsRefuseWhatTheFirmwareLacksOrCannotTake) {
  struct Case {
    const char* label;
    std::function<void(FirmwareConfig&)> configure;
    const char* exportName;
    size_t size;
    size_t offset;
    // Bytes written at the offset, 2 or 4. Another width would leave the record all zero.
    size_t width;
    DWORD value;
    DWORD status;
    // Picks the state field that the export is meant to change, read straight from the firmware
    // state and not through a get export.
    std::function<DWORD(const notebook::FirmwareState&)> field;
    DWORD fieldAfter;
  };
  const auto brightness = [](const notebook::FirmwareState& s) -> DWORD { return s.brightness; };
  const auto fan = [](const notebook::FirmwareState& s) -> DWORD { return s.fanMode; };
  const auto cpu = [](const notebook::FirmwareState& s) -> DWORD { return s.cpuPerfMode; };
  const auto airplane = [](const notebook::FirmwareState& s) -> DWORD { return s.airplane; };
  const auto none = [](FirmwareConfig&) {};
  const std::vector<Case> cases = {
      {"highest brightness", none, "SM_SetLCDBrightnessStatus", 16, 14, 2, 7, 0, brightness, 7},
      {"brightness above the highest", none, "SM_SetLCDBrightnessStatus", 16, 14, 2, 8, notebook::kFirmwareBadValue,
       brightness, 5},
      {"fan mode 2", none, "SM_SetFANControlStatus", 40, 16, 2, 2, 0, fan, 2},
      {"fan mode 3", none, "SM_SetFANControlStatus", 40, 16, 2, 3, notebook::kFirmwareBadValue, fan, 0},
      {"no fan control", [](FirmwareConfig& c) { c.fanControl = false; }, "SM_SetFANControlStatus", 40, 16, 2, 1,
       notebook::kFirmwareNotSupported, fan, 0},
      {"processor mode 4", none, "SM_SetCPUPerfControlStatus", 16, 14, 2, 4, notebook::kFirmwareBadValue, cpu, 1},
      {"no processor control", [](FirmwareConfig& c) { c.cpuPerfControl = false; }, "SM_SetCPUPerfControlStatus",
       16, 14, 2, 3, notebook::kFirmwareNotSupported, cpu, 1},
      {"airplane on", none, "SM_SetAirplaneModeStatus", 8, 4, 4, 1, 0, airplane, 1},
      {"airplane 2", none, "SM_SetAirplaneModeStatus", 8, 4, 4, 2, notebook::kFirmwareBadValue, airplane, 0},
      {"airplane not switchable", [](FirmwareConfig& c) { c.airplaneSwitchable = false; },
       "SM_SetAirplaneModeStatus", 8, 4, 4, 1, notebook::kFirmwareNotSupported, airplane, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Drops what the row before set. Without it, "fan mode 3" would find the 2 left by "fan mode
    // 2" instead of the expected 0.
    emu::ResetMachine();
    FirmwareConfig config;
    c.configure(config);
    Install(config);
    Bytes record(c.size, 0);
    if (c.width == 2) PutWord(record, c.offset, static_cast<WORD>(c.value));
    if (c.width == 4) PutDword(record, c.offset, c.value);
    EXPECT_EQ(Call(c.exportName, record), c.status);
    EXPECT_EQ(c.field(notebook::GetFirmwareState()), c.fieldAfter);
    // The next Install overwrites module_, so this row's handle has to be released first. The null
    // keeps TearDown from freeing the last one again.
    FreeLibrary(module_);
    module_ = nullptr;
  }
}

TEST_F(FirmwareLibrary, OpticalDriveAndUsbPortRecordsCarryTheirFlagAtTheStart) {
  FirmwareConfig config;
  config.cdRomStatus = false;
  Install(config);
  // The 0xAA fill makes the write visible: the first four bytes must turn to 0 while byte 4 keeps
  // its 0xAA.
  Bytes cdRom(16, 0xAA), usb(16, 0);
  EXPECT_EQ(Call("SM_GetCDRomStatus", cdRom), 0u);
  EXPECT_EQ(Dword(cdRom, 0), 0u);
  EXPECT_EQ(cdRom[4], 0xAA);  // the rest of the record is not the library's
  EXPECT_EQ(Call("SM_GetUSBPortPowerSetting", usb), 0u);
  EXPECT_EQ(Dword(usb, 0), 0u);
  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("firmware.usb_port_power", "1", error)) << error;
  EXPECT_EQ(Call("SM_GetUSBPortPowerSetting", usb), 0u);
  EXPECT_EQ(Dword(usb, 0), 1u);

  // Released by hand because the second Install replaces the handle. The default configuration
  // then turns the flag in the same record from 0 to 1.
  FreeLibrary(module_);
  Install({});
  EXPECT_EQ(Call("SM_GetCDRomStatus", cdRom), 0u);
  EXPECT_EQ(Dword(cdRom, 0), 1u);
}

TEST_F(FirmwareLibrary, ANullRecordIsRefused) {
  Install();
  // Looked up directly, because Call passes the data of a byte vector and has no way to send null.
  const auto fn = ProcAs<RecordFn>(GetProcAddress(module_, "SM_GetSoundStatus"));
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn(nullptr), notebook::kFirmwareBadValue);
}

TEST_F(FirmwareLibrary, StateKeysShowAndChangeWhatTheExportsReport) {
  FirmwareConfig config;
  config.highestBrightness = 4;
  Install(config);
  std::string error;
  EXPECT_TRUE(notebook::SetStateKey("firmware.brightness", "4", error)) << error;
  EXPECT_FALSE(notebook::SetStateKey("firmware.brightness", "5", error));
  // The message quotes the configured limit, so highestBrightness = 4 has to appear as "0 to 4".
  EXPECT_NE(error.find("0 to 4"), std::string::npos);
  // "0x1" and "1x" both contain a valid 1, so their refusal shows that this key takes neither hex
  // notation nor trailing letters.
  for (const char* bad : {"", "-1", "1x", "0x1"}) {
    EXPECT_FALSE(notebook::SetStateKey("firmware.airplane", bad, error)) << bad;
  }
  EXPECT_TRUE(notebook::SetStateKey("firmware.airplane", "1", error));
  EXPECT_TRUE(notebook::SetStateKey("firmware.keyboard_backlight", "3", error));
  EXPECT_FALSE(notebook::SetStateKey("firmware.keyboard_backlight", "4", error));

  Bytes lcd(16, 0);
  EXPECT_EQ(Call("SM_GetLCDBrightnessStatus", lcd), 0u);
  // Byte 14 is also where the set export takes the level. Both bytes read 4 here because the level
  // was set to the configured highest.
  EXPECT_EQ(lcd[14], 4);
  EXPECT_EQ(lcd[12], 4);
  Bytes airplane(8, 0);
  EXPECT_EQ(Call("SM_GetAirplaneModeStatus", airplane), 0u);
  EXPECT_EQ(Dword(airplane, 4), 1u);
  Bytes backlight(16, 0);
  EXPECT_EQ(Call("SM_GetKeyboardBacklightControl", backlight), 0u);
  EXPECT_EQ(backlight[13], 3);

  // A set through the library shows in the key.
  PutDword(airplane, 4, 0);
  EXPECT_EQ(Call("SM_SetAirplaneModeStatus", airplane), 0u);
  // Stays false when the key is missing as well as when it shows another value, so one check at
  // the end covers both.
  bool shown = false;
  for (const auto& key : notebook::StateKeys()) {
    if (key.key == "firmware.airplane") shown = key.get() == "0";
  }
  EXPECT_TRUE(shown);
}

TEST_F(FirmwareLibrary, InjectedFailuresAnswerTheirStatusForTheirCountOnly) {
  Install();
  // Two failures are armed, so the third call gets the real answer, 1. Failed calls count too,
  // which makes the total 3.
  notebook::FailFirmwareCalls("SM_IsUEFI", 2, 0x1234);
  EXPECT_EQ(Call("SM_IsUEFI"), 0x1234u);
  EXPECT_EQ(Call("SM_IsUEFI"), 0x1234u);
  EXPECT_EQ(Call("SM_IsUEFI"), 1u);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_IsUEFI"), 3u);
  // A failed set changes nothing.
  notebook::FailFirmwareCalls("SM_SetFANControlStatus", 1);
  Bytes fan(40, 0);
  PutWord(fan, 16, 2);
  // No status was given when this failure was armed, and the answer is then kFirmwareNotSupported.
  // Mode 2 is valid, so only the injected failure can keep fanMode at 0.
  EXPECT_EQ(Call("SM_SetFANControlStatus", fan), notebook::kFirmwareNotSupported);
  EXPECT_EQ(notebook::GetFirmwareState().fanMode, 0);
}

TEST_F(FirmwareLibrary, AConditionTextOfTheWholeBufferHasNoTerminator) {
  FirmwareConfig config;
  // Each condition is two selecting numbers and a text. The first text has 85 characters, more
  // than the 80 that the export hands out.
  config.conditions = {{0, 1, std::string(85, '7')}, {0, 2, "2026/10/02 4"}};
  Install(config);
  using ConditionFn = DWORD (*)(DWORD, DWORD, char*);
  const auto fn = ProcAs<ConditionFn>(GetProcAddress(module_, "SM_GetLastConditionData"));
  ASSERT_NE(fn, nullptr);
  // One byte more than the export may fill. The last 'x' is the sentinel that reveals a terminator
  // written past the 80 characters.
  char buffer[81];
  std::memset(buffer, 'x', sizeof(buffer));
  // This export answers nonzero when it finds a condition and 0 when it does not, the reverse of
  // the record exports, where 0 is success.
  EXPECT_NE(fn(0, 1, buffer), 0u);
  EXPECT_EQ(std::string(buffer, 81), std::string(80, '7') + "x");
  EXPECT_NE(fn(0, 2, buffer), 0u);
  // The buffer still holds the sevens of the call before, so this comparison holds only if the
  // shorter text was given a terminator.
  EXPECT_STREQ(buffer, "2026/10/02 4");
  EXPECT_EQ(fn(1, 2, buffer), 0u);
}

TEST(FirmwareLibraryInstall, NotInstalledOrKeptFilesLeaveNothingToLoad) {
  notebook::FirmwareConfig absent;
  absent.installed = false;
  notebook::InstallFirmwareLibrary(absent, kDir, notebook::Files::Put);
  EXPECT_FALSE(emu::files::Exists(notebook::FirmwareLibraryPath(kDir)));
  EXPECT_EQ(LoadLibraryW(notebook::FirmwareLibraryPath(kDir).c_str()), nullptr);
  // A library that is not installed brings no state keys either.
  EXPECT_TRUE(notebook::StateKeys().empty());

  // With Files::Keep no library file is written, so loading still fails, yet the simulated
  // firmware is set up and its keys exist.
  notebook::InstallFirmwareLibrary({}, kDir, notebook::Files::Keep);
  EXPECT_EQ(LoadLibraryW(notebook::FirmwareLibraryPath(kDir).c_str()), nullptr);
  EXPECT_FALSE(notebook::StateKeys().empty());
}

TEST(FirmwareLibraryInstall, MachineResetForgetsStateFailuresAndCounts) {
  FirmwareConfig config;
  // Differs from the default brightness, which the check after the reset needs in order to tell a
  // reset state from a kept one.
  config.initial.brightness = 1;
  notebook::InstallFirmwareLibrary(config, kDir, notebook::Files::Put);
  // This failure is still unused when the machine is reset. If it survived, SM_IsUEFI would not
  // answer 1 at the end.
  notebook::FailFirmwareCalls("SM_IsUEFI", 1);
  HMODULE module = LoadLibraryW(notebook::FirmwareLibraryPath(kDir).c_str());
  ASSERT_NE(module, nullptr);
  ProcAs<DWORD (*)()>(GetProcAddress(module, "SM_GetBiosBuildID"))();
  EXPECT_EQ(notebook::FirmwareCallCount("SM_GetBiosBuildID"), 1u);
  emu::ResetMachine();
  // The reset goes back to the default-constructed state, not to the configured initial one.
  EXPECT_EQ(notebook::GetFirmwareState().brightness, notebook::FirmwareState().brightness);
  EXPECT_EQ(notebook::FirmwareCallCount("SM_GetBiosBuildID"), 0u);
  notebook::InstallFirmwareLibrary({}, kDir, notebook::Files::Put);
  module = LoadLibraryW(notebook::FirmwareLibraryPath(kDir).c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(ProcAs<DWORD (*)()>(GetProcAddress(module, "SM_IsUEFI"))(), 1u);
  FreeLibrary(module);
}

TEST(LidBeepInstall, WritesTheNativeKeyAndTheFileOnlyWhenConfigured) {
  notebook::InstallLidBeep({.capaLidBeep = 1, .iniStatus = 0}, kDir);
  const auto value = emu::registry::GetValue(u"HKLM\\SOFTWARE\\KORR\\KORRZT", u"CapaLidBeep");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, static_cast<DWORD>(REG_DWORD));
  // REG_DWORD data is little-endian, so the value 1 is stored as 1, 0, 0, 0.
  EXPECT_EQ(value->data, (Bytes{1, 0, 0, 0}));
  // The fallback 7 differs from the configured 0, so getting 0 proves that the entry was really
  // written.
  EXPECT_EQ(GetPrivateProfileIntW(u"LidCloseBeep", u"Status", 7, notebook::LidBeepIniPath(kDir).c_str()), 0u);

  // Clears the key and the file of the first half, so that their absence below is due to the empty
  // options.
  emu::ResetMachine();
  notebook::InstallLidBeep({.capaLidBeep = std::nullopt, .iniStatus = std::nullopt}, kDir);
  EXPECT_FALSE(emu::registry::KeyExists(u"HKLM\\SOFTWARE\\KORR\\KORRZT"));
  EXPECT_FALSE(emu::files::Exists(notebook::LidBeepIniPath(kDir)));
}

}  // namespace

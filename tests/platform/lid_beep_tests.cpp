// The lid-close beep: the capability in the kernel driver's key, the state
// kept in "Lidbeep.ini", and the sound status that tells the
// dynamic-brightness service when the firmware's beep state differs from the file.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "emu/files.h"
#include "emu/registry.h"
#include "emu/services.h"
#include "firmware_fixture.h"
#include "notebook/dbc_service.h"
#include "notebook/lid_beep.h"
#include "platform/IsLidBeepCapable.h"

namespace {

using firmware_fixture::FirmwareTest;
using firmware_fixture::kInstallDir;

constexpr char16_t kKey32[] = u"HKLM\\SOFTWARE\\WOW6432Node\\KORR\\KORRZT";
constexpr char16_t kKey64[] = u"HKLM\\SOFTWARE\\KORR\\KORRZT";

TEST(LidBeepCapability, ThirtyTwoBitViewFirstThenSixtyFourBitView) {
  struct Case {
    const char* label;
    std::optional<DWORD> in32;
    std::optional<DWORD> in64;
    bool key32WithoutValue;
    DWORD expected;
  };
  const std::vector<Case> cases = {
      {"neither", std::nullopt, std::nullopt, false, 0},
      {"64-bit view only", std::nullopt, 5, false, 5},
      {"32-bit view only", 7, std::nullopt, false, 7},
      {"both: the 32-bit view wins", 2, 9, false, 2},
      // The 32-bit key opens, so the 64-bit view is not asked.
      {"32-bit key without the value", std::nullopt, 9, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    emu::ResetMachine();
    ASSERT_TRUE(!c.in32 || emu::registry::SetDword(kKey32, u"CapaLidBeep", *c.in32));
    ASSERT_TRUE(!c.in64 || emu::registry::SetDword(kKey64, u"CapaLidBeep", *c.in64));
    ASSERT_TRUE(!c.key32WithoutValue || emu::registry::CreateKey(kKey32));
    EXPECT_EQ(IsLidBeepCapable(), c.expected);
    EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
  }
}

TEST(LidBeepCapability, AShortValueIsReadIntoAZeroedWord) {
  ASSERT_TRUE(emu::registry::SetValue(kKey64, u"CapaLidBeep", REG_BINARY, {0x01}));
  EXPECT_EQ(IsLidBeepCapable(), 1u);
  ASSERT_TRUE(emu::registry::SetValue(kKey64, u"CapaLidBeep", REG_BINARY, {1, 2, 3, 4, 5}));
  EXPECT_EQ(IsLidBeepCapable(), 0u);  // too long for 4 bytes: a failed read
}

TEST(LidBeepIni, StatusOfTheFileInTheInstallDirectory) {
  CZoltExtDllQkpwr wrapper{CString(kInstallDir)};
  EXPECT_EQ(wrapper.GetLidBeepIniStatus(), 0u);
  notebook::InstallLidBeep({.capaLidBeep = 1, .iniStatus = 1}, kInstallDir);
  EXPECT_EQ(wrapper.GetLidBeepIniStatus(), 1u);
  EXPECT_EQ(IsLidBeepCapable(), 1u);
  ASSERT_TRUE(emu::files::PutText(notebook::LidBeepIniPath(kInstallDir), u"[Other]\r\nStatus=1\r\n"));
  EXPECT_EQ(wrapper.GetLidBeepIniStatus(), 0u);
}

class SoundStatus : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    notebook::InstallDbcService({});
    emu::services::SetStatus(notebook::kDbcServiceName, SERVICE_RUNNING);
  }
};

TEST_F(SoundStatus, BitsAndTheServiceToldOfABeepStateTheFileDoesNotHold) {
  struct Case {
    const char* label;
    bool sound;
    bool registryCapable;
    bool firmwareCapable;
    bool beep;
    std::optional<int> ini;
    DWORD bits;
    std::vector<DWORD> told;
  };
  const std::vector<Case> cases = {
      {"beep on, file on", true, true, true, true, 1, 3, {}},
      {"beep on, file off", true, true, true, false, 1, 3, {154}},
      {"beep on, no file", false, true, true, true, std::nullopt, 2, {136}},
      {"beep off, file off", true, true, true, false, 0, 3, {}},
      {"registry not capable", true, false, true, true, std::nullopt, 1, {}},
      {"firmware not capable", true, true, false, true, std::nullopt, 1, {}},
      {"no sound, nothing capable", false, false, false, false, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FreshMachine();
    notebook::FirmwareConfig config;
    config.lidBeepCapable = c.firmwareCapable;
    config.initial.sound = c.sound;
    config.initial.lidBeep = c.beep;
    Install(config);
    notebook::InstallLidBeep({.capaLidBeep = c.registryCapable ? 1 : 0, .iniStatus = c.ini}, kInstallDir);
    EXPECT_EQ(Wrapper()->GetSoundStatus(), c.bits);
    EXPECT_EQ(notebook::DbcServiceControls(), c.told);
  }
}

TEST_F(SoundStatus, AFailedReadAnswersZeroAndTellsNothing) {
  Install();
  notebook::InstallLidBeep({.capaLidBeep = 1, .iniStatus = 0}, kInstallDir);
  notebook::FailFirmwareCalls("SM_GetSoundStatus", 1);
  EXPECT_EQ(Wrapper()->GetSoundStatus(), 0u);
  EXPECT_TRUE(notebook::DbcServiceControls().empty());
}

}  // namespace

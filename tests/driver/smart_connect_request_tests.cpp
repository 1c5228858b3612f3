// The Smart Connect request through the host, on the simulated notebook.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "driver/IoControlCodes.h"
#include "emu/devices.h"
#include "emu/files.h"
#include "emu/powrprof.h"
#include "notebook/kernel_driver.h"
#include "notebook_host.h"

namespace {

using notebook_host::RegistryDword;
using notebook_host::Word;
using notebook_host::WordAt;

constexpr char16_t kUserIsscKey[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\ISSC";
constexpr DWORD kFlashStandbySet = 0x22267C;
constexpr DWORD kGet = 1;
constexpr DWORD kOn = 2 | 0x100;
constexpr DWORD kOff = 2;

class SmartConnectRequest : public notebook_host::NotebookHostTest {
 protected:
  // The reply word; fails the test unless the request succeeded with 4 bytes.
  DWORD Issc(DWORD input) {
    const auto result = Send(IOCTL_ZOLT_ISSC_SWITCH, Word(input), 4);
    EXPECT_EQ(result.status, S_OK) << std::hex << input;
    EXPECT_EQ(result.information, 4u) << std::hex << input;
    return WordAt(result.output);
  }
  static size_t FlashStandbySets() {
    size_t count = 0;
    for (const auto& call : emu::devices::CallLog()) count += call.code == kFlashStandbySet ? 1 : 0;
    return count;
  }
};

// Bit 0 capable, 1 on, 2 periodic wake; bit 8 (fast flash standby supported) only after a set.
TEST_F(SmartConnectRequest, GetsAndSetsTheSwitchAndFastFlashStandbyWithIt) {
  struct Step {
    DWORD input;
    DWORD reply;
    std::optional<DWORD> userSwitch;
    bool driverOn;
    size_t setsSent;
  };
  const Step steps[] = {
      {kGet, 0x001, std::nullopt, false, 0},
      {kOn, 0x103, 1, true, 1},
      {kGet, 0x003, 1, true, 1},
      // The state it has already: nothing is written, the reply is whole.
      {kOn, 0x103, 1, true, 1},
      {kOff, 0x101, 0, false, 2},
      {kGet, 0x001, 0, false, 2},
  };
  Start();
  const notebook::KernelDriverState initial = notebook::CurrentKernelDriverState();
  emu::devices::ClearCallLog();
  for (const Step& s : steps) {
    EXPECT_EQ(Issc(s.input), s.reply) << std::hex << s.input;
    EXPECT_EQ(RegistryDword(kUserIsscKey, u"EnableISSC"), s.userSwitch) << std::hex << s.input;
    const notebook::KernelDriverState driver = notebook::CurrentKernelDriverState();
    EXPECT_EQ(driver.flashStandbyEnabled, s.driverOn) << std::hex << s.input;
    EXPECT_EQ(driver.flashStandbyParamA, initial.flashStandbyParamA);
    EXPECT_EQ(driver.flashStandbyParamB, initial.flashStandbyParamB);
    EXPECT_EQ(FlashStandbySets(), s.setsSent) << std::hex << s.input;
  }
}

TEST_F(SmartConnectRequest, SwitchingOffTurnsTheRunningSchemesFlashStandbyLidActionIntoHibernate) {
  notebook::Install(notebook::DefaultProfile());
  const auto flashStandby = emu::powrprof::AddPossibleValue(GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION,
                                                            u"Fast flash standby", 0x10000000);
  ASSERT_TRUE(flashStandby);
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(emu::powrprof::Line::Dc, GUID_TYPICAL_POWER_SAVINGS,
                                            GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION, *flashStandby));
  // The product's list of its schemes, as its set-up leaves it.
  ASSERT_TRUE(emu::registry::SetDword(
      u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\PowerSchemes\\381b4222-f694-41f0-9685-ff5bb260df2e",
      u"SchemeID", 0));
  StartHost();
  EXPECT_EQ(Issc(kOn), 0x103u);
  EXPECT_EQ(emu::powrprof::SchemeValue(emu::powrprof::Line::Dc, GUID_TYPICAL_POWER_SAVINGS,
                                       GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION),
            *flashStandby);
  EXPECT_EQ(Issc(kOff), 0x101u);
  EXPECT_EQ(emu::powrprof::SchemeValue(emu::powrprof::Line::Dc, GUID_TYPICAL_POWER_SAVINGS,
                                       GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION),
            2u);
}

TEST_F(SmartConnectRequest, AMachineWithoutSmartConnectChangesNothing) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.kernelDriver.smartConnect = false;
  profile.kernelDriver.flashStandby = false;
  Start(profile);
  EXPECT_EQ(Issc(kGet), 0u);
  EXPECT_EQ(Issc(kOn), 0u);
  EXPECT_EQ(RegistryDword(kUserIsscKey, u"EnableISSC"), std::nullopt);
}

// The driver's own Smart Connect bit makes it usable; the set still tells
// that fast flash standby is missing, and writes the switch alone.
TEST_F(SmartConnectRequest, WithoutFastFlashStandbyOnlyTheSwitchIsSet) {
  notebook::Profile profile = notebook::DefaultProfile();
  profile.kernelDriver.flashStandby = false;
  Start(profile);
  emu::devices::ClearCallLog();
  EXPECT_EQ(Issc(kOn), 0x003u);
  EXPECT_EQ(RegistryDword(kUserIsscKey, u"EnableISSC"), 1u);
  EXPECT_EQ(FlashStandbySets(), 0u);
}

TEST_F(SmartConnectRequest, ThePeriodicWakeSettingIsReportedAndLogged) {
  notebook::Install(notebook::DefaultProfile());
  ASSERT_TRUE(emu::registry::SetDword(u"HKLM\\SOFTWARE\\Intel\\Intel Smart Connect Technology\\Always Updated",
                                      u"PeriodicWakeEnabled", 1));
  StartHost();
  EXPECT_EQ(Issc(kGet), 0x005u);
  EXPECT_EQ(Issc(kOn), 0x107u);
  const auto log = emu::files::ReadBytes(u"C:\\ProgramData\\Tavrin\\Zolt\\ISSC.log");
  ASSERT_TRUE(log);
  // One line for each request that found it on; the driver's own threads may
  // have moved the virtual clock, so the time is not pinned here.
  const std::regex lines(R"((\d{4}/\d\d/\d\d \d\d:\d\d:\d\d: Always Updated of iSCT is enabled\.\r\n){2})");
  EXPECT_TRUE(std::regex_match(*log, lines)) << *log;
}

TEST_F(SmartConnectRequest, AnOperationOtherThanGetOrSetIsRefused) {
  Start();
  for (const DWORD input : {DWORD{0}, DWORD{3}, DWORD{0x103}}) {
    const auto result = Send(IOCTL_ZOLT_ISSC_SWITCH, Word(input), 4);
    EXPECT_EQ(result.status, E_INVALIDARG) << input;
    EXPECT_EQ(result.information, 0u) << input;
  }
  EXPECT_EQ(RegistryDword(kUserIsscKey, u"EnableISSC"), std::nullopt);
}

// Parallel sets leave the switch and the driver agreeing, and the log's lines whole.
TEST_F(SmartConnectRequest, ParallelSetsEndWithTheSwitchAndTheDriverAgreeing) {
  notebook::Install(notebook::DefaultProfile());
  ASSERT_TRUE(emu::registry::SetDword(u"HKLM\\SOFTWARE\\Intel\\Intel Smart Connect Technology\\Always Updated",
                                      u"PeriodicWakeEnabled", 1));
  StartHost();
  constexpr int kClients = 8;
  constexpr int kRequests = 6;
  std::vector<std::vector<DWORD>> replies(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      for (int r = 0; r < kRequests; ++r) replies[i].push_back(Issc((i + r) % 2 == 0 ? kOn : kOff));
    });
  }
  for (std::thread& t : clients) t.join();

  for (const auto& client : replies) {
    for (const DWORD reply : client) EXPECT_EQ(reply & 0x105u, 0x105u) << std::hex << reply;
  }
  const bool driverOn = notebook::CurrentKernelDriverState().flashStandbyEnabled;
  EXPECT_EQ(RegistryDword(kUserIsscKey, u"EnableISSC"), driverOn ? 1u : 0u);
  const auto log = emu::files::ReadBytes(u"C:\\ProgramData\\Tavrin\\Zolt\\ISSC.log");
  ASSERT_TRUE(log);
  // A writer that waits past the log's bound in the virtual clock drops its
  // line; every line that is there is whole.
  const std::regex line(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d: Always Updated of iSCT is enabled\.\r\n)");
  size_t lines = 0;
  for (size_t at = 0; at < log->size(); ++lines) {
    const size_t end = log->find('\n', at);
    ASSERT_NE(end, std::string::npos) << log->substr(at);
    EXPECT_TRUE(std::regex_match(log->substr(at, end + 1 - at), line)) << log->substr(at, end + 1 - at);
    at = end + 1;
  }
  EXPECT_GE(lines, 1u);
  EXPECT_LE(lines, static_cast<size_t>(kClients * kRequests));
}

}  // namespace

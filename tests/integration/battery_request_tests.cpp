// The battery requests through the framework host, as a client sends them,
// on the simulated notebook.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "emu/machine.h"
#include "emu/umdf_host.h"
#include "notebook/firmware_library.h"
#include "notebook/battery_pack.h"
#include "notebook/named_profiles.h"
#include "notebook/notebook.h"
#include "notebook/state_keys.h"
#include "windows.h"

namespace {

using emu::umdf::IoResult;

// The class, interface and request codes are spelled out here and not taken from a driver header,
// so a change of any of them in the driver has to be repeated here.
constexpr CLSID kDriverClass{0x10D6911E, 0xC61D, 0x4057, {0xB5, 0x1A, 0x68, 0xB7, 0x56, 0x75, 0x0C, 0x35}};
constexpr GUID kDeviceInterface{0xD511CBDC, 0xEA60, 0x414B, {0xBA, 0xAA, 0x62, 0x8A, 0x75, 0x26, 0x82, 0x10}};
constexpr ULONG kStatus = 0x6024;
constexpr ULONG kNonReplaceable = 0x604C;
constexpr ULONG kExtFlag = 0x6050;
// The call count of this export is the tests' evidence of whether a request read a battery.
constexpr char kStatusExport[] = "SM_GetSmartBatteryStatusEx";

// Unlike a checked read, this expects the record to reach offset + 4; a shorter output would be
// read past its end.
DWORD Field(const std::vector<BYTE>& record, size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, record.data() + offset, sizeof(value));
  return value;
}

class BatteryRequests : public testing::Test {
 protected:
  // The notebook is installed first because the driver starts on whatever machine is there, and a
  // client can open the interface only once the host runs the driver.
  void Start(const notebook::Profile& profile) {
    notebook::Install(profile);
    emu::umdf::InstallDriver(ZOLT_DRIVER_MODULE_PATH);
    ASSERT_EQ(host_.Start(emu::umdf::kDefaultDriverPath, kDriverClass), S_OK);
    client_ = host_.Open(kDeviceInterface);
    ASSERT_NE(client_, nullptr);
  }
  void Start(const char* profile = "default") { Start(notebook::ProfileNamed(profile)); }
  IoResult Send(ULONG code, const std::vector<BYTE>& input, size_t outputSize) {
    return client_->DeviceIoControl(code, input, outputSize);
  }
  void TearDown() override { host_.Stop(); }

  // Declared before the client, so it is destroyed after it.
  emu::umdf::Host host_;
  std::unique_ptr<emu::umdf::Client> client_;
};

TEST_F(BatteryRequests, RefusedRequestsWriteNothingAndReadNoBattery) {
  Start();
  struct Case {
    ULONG code;
    std::vector<BYTE> input;
    size_t outputSize;
  };
  // Each row breaks at least one limit: the index in byte 0 goes up to 2, the input needs 4 bytes,
  // and the output needs 309 bytes for the status and 4 for a flag. So 308 and 3 are each one byte
  // short.
  const Case cases[] = {
      {kStatus, {3, 0, 0, 0}, 309},  // index 3
      {kStatus, {0, 0, 0, 0}, 308},
      {kStatus, {0, 0, 0}, 309},
      {kNonReplaceable, {3, 0, 0, 0}, 0},  // refused before the output is looked at
      {kNonReplaceable, {1, 0, 0, 0}, 3},
      {kNonReplaceable, {1, 0, 0}, 4},
      {kExtFlag, {0xFF, 0, 0, 0}, 4},
      {kExtFlag, {2, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const IoResult result = Send(c.code, c.input, c.outputSize);
    EXPECT_EQ(result.status, E_INVALIDARG) << std::hex << c.code << " byte 0 " << int(c.input[0]) << " out "
                                           << std::dec << c.outputSize;
    EXPECT_EQ(result.information, 0u);
    // The output buffer comes back zeroed as well, so a refusal that had already filled part of a
    // record would show here.
    for (BYTE b : result.output) EXPECT_EQ(b, 0);
  }
  // Every refusal came before the combined battery's first use: no battery was read.
  EXPECT_EQ(notebook::FirmwareCallCount(kStatusExport), 0u);
}

TEST_F(BatteryRequests, StatusRefusalsComeBeforeAnyUpdate) {
  Start();
  EXPECT_EQ(Send(kStatus, {3, 0, 0, 0}, 309).status, E_INVALIDARG);
  EXPECT_EQ(Send(kStatus, {0, 0, 0, 0}, 308).status, E_INVALIDARG);
  EXPECT_EQ(notebook::FirmwareCallCount(kStatusExport), 0u);
  EXPECT_EQ(Send(kStatus, {0, 0, 0, 0}, 309).status, S_OK);
  // The count is taken after a good request and compared with itself, so the test does not depend
  // on how many firmware calls one update makes.
  const unsigned afterOne = notebook::FirmwareCallCount(kStatusExport);
  EXPECT_EQ(Send(kStatus, {3, 0, 0, 0}, 309).status, E_INVALIDARG);
  EXPECT_EQ(notebook::FirmwareCallCount(kStatusExport), afterOne);
}

TEST_F(BatteryRequests, StatusOfEachIndexOnTheDefaultNotebook) {
  Start();
  const IoResult combined = Send(kStatus, {0, 0, 0, 0}, 309);
  ASSERT_EQ(combined.status, S_OK);
  ASSERT_EQ(combined.information, 309u);
  // With 400 bytes offered the reply still counts 309, and the tail beyond the record has to stay
  // zero.
  const IoResult first = Send(kStatus, {1, 0xAA, 0xBB, 0xCC}, 400);  // the other input bytes are ignored
  ASSERT_EQ(first.status, S_OK);
  ASSERT_EQ(first.information, 309u);
  // The record's first word holds its own size.
  EXPECT_EQ(Field(combined.output, 0), 309u);
  EXPECT_EQ(Field(combined.output, 8), 1u);  // charging on line power
  EXPECT_EQ(Field(combined.output, 36), 80u);
  // One battery: the combined record is its record.
  EXPECT_EQ(std::memcmp(combined.output.data(), first.output.data(), 309), 0);
  for (size_t i = 309; i < first.output.size(); ++i) EXPECT_EQ(first.output[i], 0) << i;

  // The second bay is empty: its object holds an unread record.
  const IoResult second = Send(kStatus, {2, 0, 0, 0}, 309);
  ASSERT_EQ(second.status, S_OK);
  EXPECT_EQ(second.information, 309u);
  // An empty bay is no error: the request succeeds with a whole record, and only the -2 at offset
  // 8 tells that nothing was read.
  EXPECT_EQ(static_cast<LONG>(Field(second.output, 8)), -2);
  EXPECT_EQ(Field(second.output, 0), 309u);
}

TEST_F(BatteryRequests, StatusFollowsTheNotebook) {
  notebook::Profile profile = notebook::ProfileNamed("two_batteries");
  // Without line power the state at offset 8 is 2, discharging, where the default notebook gives
  // 1.
  profile.batteries.linePower = false;
  Start(profile);
  const IoResult before = Send(kStatus, {0, 0, 0, 0}, 309);
  ASSERT_EQ(before.status, S_OK);
  EXPECT_EQ(Field(before.output, 8), 2u);
  notebook::AdvanceBatteries(1800);
  const IoResult after = Send(kStatus, {0, 0, 0, 0}, 309);
  // Offset 44 is the remaining charge. It can only have dropped if the second status request read
  // the batteries again after the 1800 simulated seconds.
  EXPECT_LT(Field(after.output, 44), Field(before.output, 44));
  // Battery 1 powers the notebook: battery 2's time is cleared in its own record too.
  const IoResult second = Send(kStatus, {2, 0, 0, 0}, 309);
  // Offset 48 is the word in front of the time at 52; zero there means that the record has no
  // time.
  EXPECT_EQ(Field(second.output, 48), 0u);
}

TEST_F(BatteryRequests, FlagsOfTheSelectedBattery) {
  struct Case {
    const char* profile;
    BYTE selector;
    BYTE nonReplaceable;
  };
  const Case cases[] = {
      {"default", 0, 1}, {"default", 1, 1}, {"default", 2, 0},
      {"builtin_second_battery", 0, 0}, {"builtin_second_battery", 1, 0}, {"builtin_second_battery", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " selector " << int(c.selector));
    // One test goes through six notebooks, so each round starts from a clean machine and nothing
    // of the previous profile is left.
    emu::ResetMachine();
    notebook::Profile profile = notebook::ProfileNamed(c.profile);
    // The flag is set in every profile, also where the second bay is empty, so the default
    // notebook's selector 2 shows that an absent battery's flag does not come through.
    profile.batteries.batteries[1].extendedFlag = 1;
    Start(profile);
    const IoResult builtIn = Send(kNonReplaceable, {c.selector, 0, 0, 0}, 4);
    ASSERT_EQ(builtIn.status, S_OK);
    EXPECT_EQ(builtIn.information, 4u);
    // Selector 0 gives the same flag as battery 1: with a built-in second battery it stays 0 while
    // selector 2 gives 1.
    EXPECT_EQ(builtIn.output, (std::vector<BYTE>{c.nonReplaceable, 0, 0, 0}));
    const IoResult extFlag = Send(kExtFlag, {c.selector, 0, 0, 0}, 4);
    ASSERT_EQ(extFlag.status, S_OK);
    // Byte 47 is set only in the second battery's record, and an empty bay has none.
    const bool secondThere = std::string(c.profile) != "default";
    EXPECT_EQ(extFlag.output[0], c.selector == 2 && secondThere ? 1 : 0);
    // The driver has to be down before the next round resets the machine. After the last round
    // TearDown calls Stop once more, so Stop must allow a second call.
    host_.Stop();
  }
}

TEST_F(BatteryRequests, FlagsAreThoseOfTheLastUpdate) {
  Start("two_batteries");
  ASSERT_EQ(Send(kNonReplaceable, {2, 0, 0, 0}, 4).output[0], 0);
  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("battery2.built_in", "1", error)) << error;
  // The first flag request has already built the batteries, so this one answers from the stored
  // record and still gives the old 0.
  EXPECT_EQ(Send(kNonReplaceable, {2, 0, 0, 0}, 4).output[0], 0);
  // A status request updates the records, even with index 0, and battery 2's flag then shows the
  // new state.
  ASSERT_EQ(Send(kStatus, {0, 0, 0, 0}, 309).status, S_OK);
  EXPECT_EQ(Send(kNonReplaceable, {2, 0, 0, 0}, 4).output[0], 1);
}

TEST_F(BatteryRequests, WithoutTheFirmwareLibraryTheRecordsAreUnread) {
  Start("no_firmware_library");
  const IoResult combined = Send(kStatus, {0, 0, 0, 0}, 309);
  ASSERT_EQ(combined.status, S_OK);
  EXPECT_EQ(combined.information, 309u);
  EXPECT_EQ(static_cast<LONG>(Field(combined.output, 8)), -2);
  // An unread record has its flags at zero, and the flag request still completes with 4 bytes.
  EXPECT_EQ(Send(kNonReplaceable, {1, 0, 0, 0}, 4).output, (std::vector<BYTE>{0, 0, 0, 0}));
}

TEST_F(BatteryRequests, ParallelFirstRequestsShareOneCombinedBattery) {
  Start("two_batteries");
  std::vector<std::thread> clients;
  // Sized before the threads start, so each one writes its own element without a lock. E_FAIL
  // makes a result that was never stored count as a failure.
  std::vector<HRESULT> results(8, E_FAIL);
  for (size_t i = 0; i < results.size(); ++i) {
    clients.emplace_back([this, &results, i] {
      // Even i ask for the status and odd i for the flag, while i % 3 picks the index, so over the
      // eight threads both requests reach each of 0, 1 and 2.
      results[i] = Send(i % 2 == 0 ? kStatus : kNonReplaceable, {static_cast<BYTE>(i % 3), 0, 0, 0},
                        i % 2 == 0 ? 309 : 4)
                       .status;
    });
  }
  for (std::thread& client : clients) client.join();
  for (HRESULT hr : results) EXPECT_EQ(hr, S_OK);
  // Both battery objects were built once: one installed check each.
  EXPECT_EQ(notebook::FirmwareCallCount("SM_IsSmartBatteryInstalled"), 2u);
}

}  // namespace

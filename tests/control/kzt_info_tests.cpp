#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/CKZTInfo.h"
#include "emu/devices.h"
#include "notebook/dbc_service.h"
#include "notebook/optical_drives.h"
#include "notebook/state_keys.h"
#include "platform/COSVersion.h"
#include "settings/WmiBrightnessLevels.h"
#include "windows.h"

namespace {

using Record = std::vector<BYTE>;

// A kernel driver of the test's own: capability flags and one 32-byte record per query.
class FakeDriver {
 public:
  FakeDriver() {
    emu::devices::RegisterDevice(u"KorrZtDrv", [this](DWORD code, std::span<const BYTE> in, std::span<BYTE> out) {
      return Answer(code, in, out);
    });
  }

  void SetRecord(DWORD query, Record record) {
    std::lock_guard guard(lock_);
    record.resize(32, 0);
    records_[query] = std::move(record);
  }
  std::atomic<DWORD> capabilities{0};
  std::atomic<DWORD> capabilityBytes{4};
  std::atomic<bool> powerOnFails{false};
  std::atomic<int> powerOns{0};

 private:
  emu::devices::ControlAnswer Answer(DWORD code, std::span<const BYTE> in, std::span<BYTE> out) {
    DWORD word = 0;
    std::memcpy(&word, in.data(), std::min<size_t>(in.size(), 4));
    if (code == 0x222540) {
      const DWORD caps = capabilities;
      std::memcpy(out.data(), &caps, std::min<size_t>(out.size(), 4));
      return {ERROR_SUCCESS, capabilityBytes};
    }
    if (code == 0x222548) {
      if (in.size() != 8 || powerOnFails) return {ERROR_GEN_FAILURE, 0};
      ++powerOns;
      return {ERROR_SUCCESS, 4};
    }
    std::lock_guard guard(lock_);
    auto it = records_.find(word);
    if (code != 0x222544 || it == records_.end() || out.size() < 32) return {ERROR_INVALID_PARAMETER, 0};
    std::copy(it->second.begin(), it->second.end(), out.begin());
    return {ERROR_SUCCESS, 32};
  }

  std::mutex lock_;
  std::map<DWORD, Record> records_;
};

// Bytes 1.. counting up from first, behind the unit byte.
Record Counting(BYTE unit, BYTE first, size_t count) {
  Record r{unit};
  for (size_t i = 0; i < count; ++i) r.push_back(static_cast<BYTE>(first + i));
  return r;
}

class KZTInfo : public testing::Test {
 protected:
  void SetUp() override {
    // Step n of the brightness changer is n x 10 percent, up to 120.
    CUIntArray levels;
    for (UINT percent = 0; percent <= 120; percent += 10) levels.Add(percent);
    ReplaceWmiBrightnessLevels(levels);
  }
  void TearDown() override { ReplaceWmiBrightnessLevels(CUIntArray()); }

  void Refresh(DWORD capabilities) {
    driver_.capabilities = capabilities;
    CKZTInfo::GetInstance().RefreshCapabilities();
  }

  FakeDriver driver_;
};

TEST_F(KZTInfo, CapabilitiesAreKeptOnlyFromAWholeAnswer) {
  Refresh(0x30B);
  EXPECT_EQ(CKZTInfo::GetInstance().GetCapabilities(), 0x30Bu);
  driver_.capabilities = 0x1;
  driver_.capabilityBytes = 2;
  CKZTInfo::GetInstance().RefreshCapabilities();
  EXPECT_EQ(CKZTInfo::GetInstance().GetCapabilities(), 0x30Bu);
  emu::devices::RemoveDevice(u"KorrZtDrv");
  CKZTInfo::GetInstance().RefreshCapabilities();
  EXPECT_EQ(CKZTInfo::GetInstance().GetCapabilities(), 0x30Bu);
}

TEST_F(KZTInfo, BrightnessDeltaSumsTheBandsBetweenTheTwoLevels) {
  // Band byte k holds k (16 bands of 6 %) or 100 + k (20 bands of 5 %).
  driver_.SetRecord(0, Counting(0x00, 1, 16));
  driver_.SetRecord(3, Counting(0x80, 101, 20));
  struct Case {
    DWORD capabilities;
    DWORD from, to;  // steps of 10 %
    DWORD expected;
  } cases[] = {
      {0x001, 1, 5, (2 + 3 + 4 + 5 + 6 + 7) * 10},  // 10 % -> band 2, 50 % -> 8
      {0x009, 1, 5, (103 + 104 + 105 + 106 + 107 + 108 + 109) * 100},  // bit 3 wins: 10 % -> 3, 50 % -> 10
      {0x008, 0, 10, 0},  // filled below
      {0x001, 2, 2, 0},
      {0x001, 5, 1, 0},
      {0x001, 1, 1, 0},
  };
  DWORD allTwenty = 0;
  for (DWORD k = 1; k < 20; ++k) allTwenty += 100 + k;
  cases[2].expected = allTwenty * 100;
  for (const Case& c : cases) {
    Refresh(c.capabilities);
    EXPECT_EQ(CKZTInfo::GetInstance().GetBrightnessPowerDelta(c.from, c.to), c.expected)
        << c.capabilities << " " << c.from << "->" << c.to;
  }
}

TEST_F(KZTInfo, ALevelAboveAHundredPercentStaysWithinTheTable) {
  // Bytes past the table are set, so reading them would show.
  Record twenty = Counting(0x00, 1, 31);
  driver_.SetRecord(3, twenty);
  Refresh(0x008);
  DWORD withinTable = 0;
  for (DWORD k = 1; k < 20; ++k) withinTable += k;
  EXPECT_EQ(CKZTInfo::GetInstance().GetBrightnessPowerDelta(0, 12), withinTable * 10);  // 0 % to 120 %
  EXPECT_EQ(CKZTInfo::GetInstance().GetBrightnessPowerDelta(12, 12), 0u);
  driver_.SetRecord(0, Counting(0x00, 1, 31));
  Refresh(0x001);
  DWORD sixteen = 0;
  for (DWORD k = 1; k < 16; ++k) sixteen += k;
  EXPECT_EQ(CKZTInfo::GetInstance().GetBrightnessPowerDelta(0, 12), sixteen * 10);
}

TEST_F(KZTInfo, RefreshRateAudioAndUnitByte) {
  driver_.SetRecord(1, {0x7F, 3, 2, 5});
  driver_.SetRecord(9, {0x80, 9, 4});
  CKZTInfo& info = CKZTInfo::GetInstance();
  struct Case {
    DWORD from, to, expected;
  } cases[] = {{2, 1, 30}, {4, 2, 20}, {4, 1, 50}, {2, 4, 0}, {1, 2, 0}, {4, 4, 0}};
  for (const Case& c : cases) EXPECT_EQ(info.GetRefreshRatePower(c.from, c.to), c.expected) << c.from << c.to;
  EXPECT_EQ(info.GetAudioPower(), 400u);
  emu::devices::FailNextCalls(u"KorrZtDrv", 1, ERROR_GEN_FAILURE);
  EXPECT_EQ(info.GetAudioPower(), 0u);
}

TEST_F(KZTInfo, OpticalDriveFiguresFollowTheKindsOfTheDrives) {
  driver_.SetRecord(8, {0x00, 0x05, 3, 5, 7});
  auto install = [](std::vector<std::vector<WORD>> profiles) {
    notebook::OpticalDrivesConfig config;
    config.drives.clear();
    char16_t letter = u'D';
    for (auto& p : profiles) {
      notebook::OpticalDrive drive;
      drive.letter = letter;
      drive.instanceId = u"IDE\\CDROM\\" + std::u16string(1, letter++);
      drive.profiles = std::move(p);
      config.drives.push_back(drive);
    }
    notebook::InstallOpticalDrives(config);
  };
  struct Case {
    std::vector<std::vector<WORD>> drives;
    DWORD expected;
  } cases[] = {
      {{{0x10, 0x08}}, 50},               // both formats
      {{{0x08, 0x12}}, 70},               // a writer
      {{{0x09}}, 0},                      // no known profile
      {{{0x08}, {0x1B, 0x08}}, 30 + 70},  // one format and a writer
      {{}, 0},
  };
  for (const Case& c : cases) {
    install(c.drives);
    EXPECT_EQ(CKZTInfo::GetInstance().GetOpticalDrivePower(), c.expected) << c.drives.size();
  }
  EXPECT_EQ(CKZTInfo::GetInstance().IsOpticalDrivePowered(), 1u);
  EXPECT_EQ(CKZTInfo::GetInstance().IsOpticalDrivePowerControllable(), 4u);
  driver_.SetRecord(8, {0x00, 0x02});
  EXPECT_EQ(CKZTInfo::GetInstance().IsOpticalDrivePowered(), 0u);
  EXPECT_EQ(CKZTInfo::GetInstance().IsOpticalDrivePowerControllable(), 0u);
}

TEST_F(KZTInfo, SwitchingThePowerOnSendsOnlyWhenOffAndOffAsksTheService) {
  CKZTInfo& info = CKZTInfo::GetInstance();
  driver_.SetRecord(8, {0x00, 0x05});
  EXPECT_TRUE(info.SetOpticalDrivePower(1));
  EXPECT_EQ(driver_.powerOns.load(), 0);
  driver_.SetRecord(8, {0x00, 0x04});
  EXPECT_TRUE(info.SetOpticalDrivePower(1));
  EXPECT_EQ(driver_.powerOns.load(), 1);
  driver_.powerOnFails = true;
  EXPECT_FALSE(info.SetOpticalDrivePower(1));
  EXPECT_TRUE(info.SetOpticalDrivePower(0));  // already off

  // From Windows 8 on, the dynamic-brightness service switches the drive off.
  ASSERT_TRUE(COSVersion::GetInstance().IsNTWorkstationAtLeast(6, 2));
  driver_.SetRecord(8, {0x00, 0x05});
  notebook::InstallDbcService({});
  std::string error;
  ASSERT_TRUE(notebook::SetStateKey("dbc.state", "running", error)) << error;
  EXPECT_TRUE(info.SetOpticalDrivePower(0));
  EXPECT_EQ(notebook::DbcServiceControls(), std::vector<DWORD>{161});
}

TEST_F(KZTInfo, ParallelQueriesEachGetTheirOwnAnswer) {
  driver_.SetRecord(1, {0x00, 1});
  driver_.SetRecord(9, {0x00, 0, 2});
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        const DWORD got = t % 2 == 0 ? CKZTInfo::GetInstance().GetRefreshRatePower(2, 1)
                                     : CKZTInfo::GetInstance().GetAudioPower();
        if (got != (t % 2 == 0 ? 10u : 20u)) ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <array>

#include "emu/registry.h"
#include "notebook/power_service.h"
#include "platform/CZoltKorrZtSvc.h"

namespace {

constexpr char16_t kKey[] = u"HKLM\\SYSTEM\\CurrentControlSet\\Services\\KORRZTSVC\\Parameters\\Capability";

using Flags = std::array<DWORD, CZoltKorrZtSvc::kFlagCount>;

Flags Read(CZoltKorrZtSvc& svc) {
  Flags flags;
  flags.fill(7);  // every flag must be written
  EXPECT_EQ(svc.ReadCapability(flags.data()), flags.data());
  return flags;
}

struct DecodeCase {
  DWORD type2;
  Flags flags;
};

TEST(PowerServiceCapability, DecodesTheTenFlags) {
  const DecodeCase cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {(1u << 11) | (1u << 18) | (1u << 19), {0, 0, 0, 0, 0, 1, 1, 0, 1, 1}},
      {1u << 10, {0, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
      {(1u << 4) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 15), {1, 1, 1, 1, 0, 0, 0, 1, 0, 0}},
      // Bits no flag reads change nothing.
      {~((1u << 4) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 10) | (1u << 11) | (1u << 15) | (1u << 18) |
         (1u << 19)),
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0xFFFFFFFF, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(emu::registry::SetDword(kKey, u"Type2", c.type2));
    CZoltKorrZtSvc svc;
    EXPECT_EQ(Read(svc), c.flags) << std::hex << c.type2;
    EXPECT_EQ(svc.GetRawCapability(), c.type2);
  }
}

struct UnreadableCase {
  const char* name;
  bool createKey;
  DWORD type;
  std::vector<BYTE> data;
};

class PowerServiceUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(PowerServiceUnreadable, GivesTenZeroFlagsAndKeepsTheLastValue) {
  ASSERT_TRUE(emu::registry::SetDword(kKey, u"Type2", 0xFFFFFFFF));
  CZoltKorrZtSvc svc;
  Read(svc);
  ASSERT_TRUE(emu::registry::DeleteKeyTree(kKey));
  const auto& c = GetParam();
  if (c.createKey) {
    ASSERT_TRUE(emu::registry::CreateKey(kKey));
  }
  if (!c.data.empty()) {
    ASSERT_TRUE(emu::registry::SetValue(kKey, u"Type2", c.type, c.data));
  }
  EXPECT_EQ(Read(svc), Flags{});
  EXPECT_EQ(svc.GetRawCapability(), 0xFFFFFFFFu);
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PowerServiceUnreadable,
    testing::Values(UnreadableCase{"NoKey", false, 0, {}}, UnreadableCase{"NoValue", true, 0, {}},
                    UnreadableCase{"TextValue", true, REG_SZ, {'1', 0, 0, 0}},
                    UnreadableCase{"BinaryValue", true, REG_BINARY, {0xFF, 0xFF, 0xFF, 0xFF}},
                    UnreadableCase{"ShortDword", true, REG_DWORD, {0xFF, 0xFF}},
                    UnreadableCase{"LongDword", true, REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PowerServiceCapability, FailingKeyGivesZeroFlags) {
  ASSERT_TRUE(emu::registry::SetDword(kKey, u"Type2", 0xFFFFFFFF));
  emu::registry::FailKey(kKey, ERROR_ACCESS_DENIED);
  CZoltKorrZtSvc svc;
  EXPECT_EQ(Read(svc), Flags{});
}

TEST(PowerServiceCapability, NotebookServiceOffersSmartConnectAndTheOpticalDriveFlag) {
  notebook::InstallPowerService({});
  CZoltKorrZtSvc svc;
  const Flags flags = Read(svc);
  EXPECT_EQ(flags[3], 1u);
  EXPECT_EQ(flags[8], 1u);
  EXPECT_EQ(flags[9], 1u);
}

}  // namespace

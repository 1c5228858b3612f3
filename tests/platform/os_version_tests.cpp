#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "emu/loader.h"
#include "emu/sysinfo.h"
#include "platform/COSVersion.h"

namespace {

struct VersionCase {
  const char* name;
  DWORD platform, major, minor;
  BYTE productType;
  bool atLeast61, atLeast62;
};

class OSVersionFacts : public testing::TestWithParam<VersionCase> {};

TEST_P(OSVersionFacts, RecordAndRulesFollowTheSystem) {
  const VersionCase& c = GetParam();
  emu::sysinfo::Version version;
  version.platform = c.platform;
  version.major = c.major;
  version.minor = c.minor;
  version.build = 7601;
  version.productType = c.productType;
  version.servicePack = u"Service Pack 1";
  emu::sysinfo::SetVersion(version);

  const COSVersion os;
  const OSVERSIONINFOEXW& v = os.VersionInfo();
  EXPECT_FALSE(os.VersionFailed());
  EXPECT_EQ(v.dwOSVersionInfoSize, 284u);
  EXPECT_EQ(v.dwPlatformId, c.platform);
  EXPECT_EQ(v.dwMajorVersion, c.major);
  EXPECT_EQ(v.dwMinorVersion, c.minor);
  EXPECT_EQ(v.dwBuildNumber, 7601u);
  EXPECT_EQ(v.wProductType, c.productType);
  EXPECT_EQ(std::u16string(v.szCSDVersion), u"Service Pack 1");
  EXPECT_EQ(os.IsNTWorkstationAtLeast(6, 1), c.atLeast61);
  EXPECT_EQ(os.IsNTWorkstationAtLeast(6, 2), c.atLeast62);
}

constexpr BYTE kWorkstation = 1;
constexpr BYTE kServer = 3;

INSTANTIATE_TEST_SUITE_P(
    Versions, OSVersionFacts,
    testing::Values(VersionCase{"XP", 2, 5, 1, kWorkstation, false, false},
                    VersionCase{"Vista", 2, 6, 0, kWorkstation, false, false},
                    VersionCase{"Seven", 2, 6, 1, kWorkstation, true, false},
                    VersionCase{"SevenServer", 2, 6, 1, kServer, false, false},
                    VersionCase{"Eight", 2, 6, 2, kWorkstation, true, true},
                    VersionCase{"EightServer", 2, 6, 2, kServer, false, false},
                    VersionCase{"EightOne", 2, 6, 3, kWorkstation, true, true},
                    // Above the major version the product type no longer counts.
                    VersionCase{"TenServer", 2, 10, 0, kServer, true, true},
                    VersionCase{"NotNT", 1, 10, 0, kWorkstation, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(OSVersionSystemInfo, NativeInformationThroughKernel32) {
  emu::sysinfo::SetProcessor({PROCESSOR_ARCHITECTURE_AMD64, 4});
  const int refs = emu::loader::RefCount(u"Kernel32.dll");
  const COSVersion os;
  EXPECT_EQ(os.SystemInfo().u.s.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  EXPECT_EQ(os.SystemInfo().dwNumberOfProcessors, 4u);
  EXPECT_EQ(emu::loader::RefCount(u"Kernel32.dll"), refs);
  bool loadedFromSystem = false;
  for (const auto& load : emu::loader::LoadLog()) {
    if (load.requested == u"Kernel32.dll") loadedFromSystem = (load.flags & LOAD_LIBRARY_SEARCH_SYSTEM32) != 0;
  }
  EXPECT_TRUE(loadedFromSystem);
}

TEST(OSVersionSystemInfo, FallsBackWithoutTheNativeExport) {
  emu::sysinfo::SetProcessor({PROCESSOR_ARCHITECTURE_INTEL, 2});
  emu::loader::RemoveExport(u"Kernel32.dll", "GetNativeSystemInfo");
  const int refs = emu::loader::RefCount(u"Kernel32.dll");
  const COSVersion os;
  EXPECT_EQ(os.SystemInfo().u.s.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);
  EXPECT_EQ(os.SystemInfo().dwNumberOfProcessors, 2u);
  EXPECT_EQ(emu::loader::RefCount(u"Kernel32.dll"), refs);
}

TEST(OSVersionInstance, ParallelFirstUsesShareOneInstance) {
  std::vector<const COSVersion*> seen(8);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = &COSVersion::GetInstance(); });
  for (auto& t : threads) t.join();
  for (const auto* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace

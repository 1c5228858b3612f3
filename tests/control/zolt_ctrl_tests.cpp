/*
 * Checks what a CZoltCtrl provides without Initialize: registry values, facts about the processor
 * and Windows version, and the shared memory mapping. The registry tests write raw bytes into a
 * chosen hive and view, then compare what the controller makes of them, with sizes at and just
 * past the buffer limits. Paths and scheme limits are checked on a controller built after the
 * values were written, while the setup, policy and delay readers pick up values written later.
 * Missing-value cases count on a registry free of what earlier tests wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "control/CZoltCtrl.h"
#include "emu/loader.h"
#include "emu/sysinfo.h"
#include "registry_bytes.h"

namespace {

using registry_bytes::Bytes;
using registry_bytes::Dword;
using registry_bytes::Text;

// These keys are written without WOW6432Node; the view passed to Put decides which half of the
// registry they mean.
constexpr WCHAR kPath[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Path";
constexpr WCHAR kData[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Data";
constexpr WCHAR kSetup[] = u"SOFTWARE\\Tavrin\\ZOLTV\\Setup";
constexpr WCHAR kPolicy[] = u"SOFTWARE\\Policies\\Tavrin\\ZOLTE\\General";
constexpr WCHAR kClient[] = u"SOFTWARE\\Tavrin\\Pravik\\Client\\Rundel";
// The Global prefix places the object in the namespace shared by all sessions. The tests open the
// mapping by this name, so it must equal the controller's exactly.
constexpr WCHAR kMappingName[] = u"Global\\QXPower_FileMapping{285C77B7-DE3B-44D6-A64E-6E26656D1079}";


// Writes to the 32-bit view unless told otherwise. A failed ASSERT in here marks the test as
// failed but returns only from Put, so the calling test runs on.
void Put(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD type, const Bytes& data, REGSAM view = KEY_WOW64_32KEY) {
  ASSERT_TRUE(registry_bytes::Prime(root, subKey, name, type, data, view));
}

std::u16string Str(const CString& s) { return std::u16string(static_cast<LPCWSTR>(s)); }

TEST(ZoltCtrlInstallPath, ReadFromTheDefaultValueOfThe32BitView) {
  Put(HKEY_LOCAL_MACHINE, kPath, nullptr, REG_SZ, Text(u"C:\\Zolt"));
  // Both views hold a different path, so a read from the wrong one shows in the result. The null
  // name addresses the key's default value.
  Put(HKEY_LOCAL_MACHINE, kPath, nullptr, REG_SZ, Text(u"C:\\Native"), KEY_WOW64_64KEY);
  CZoltCtrl ctrl;
  EXPECT_EQ(Str(ctrl.GetInstallPath()), u"C:\\Zolt");
}

struct PathCase {
  const char* name;
  // No value means that nothing is written, which is different from an empty string in the
  // registry.
  std::optional<Bytes> value;
  std::u16string expected;
};

class ZoltCtrlBoundedPath : public testing::TestWithParam<PathCase> {};

TEST_P(ZoltCtrlBoundedPath, NeverRunsPastItsBuffer) {
  const auto& c = GetParam();
  if (c.value) Put(HKEY_LOCAL_MACHINE, kPath, nullptr, REG_SZ, *c.value);
  CZoltCtrl ctrl;
  EXPECT_EQ(Str(ctrl.GetInstallPath()), c.expected);
}

// The limit is 260 units, terminator included if stored. 260 letters without a terminator fit and
// come back whole, as do 259 with one. Text leaves the terminator out when its second argument is
// false, so the reader has to end the string itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoltCtrlBoundedPath,
    testing::Values(PathCase{"Missing", std::nullopt, u""},
                    PathCase{"WithoutTerminator", Text(u"C:\\Zolt", false), u"C:\\Zolt"},
                    PathCase{"FullBufferWithoutTerminator", Text(std::u16string(260, u'p'), false),
                             std::u16string(260, u'p')},
                    PathCase{"FullBufferWithTerminator", Text(std::u16string(259, u'q')), std::u16string(259, u'q')},
                    // 261 units answer ERROR_MORE_DATA: a failed read, not a cut path.
                    PathCase{"OneUnitTooLong", Text(std::u16string(260, u'r')), u""},
                    PathCase{"FarTooLong", Text(std::u16string(1000, u's')), u""}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct LimitCase {
  const char* name;
  // An empty optional leaves the value unwritten, while 0 is really stored; both must lead to the
  // default.
  std::optional<DWORD> number, nameLength, hintLength;
  DWORD expectedNumber, expectedName, expectedHint;
};

class ZoltCtrlSchemeLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(ZoltCtrlSchemeLimits, MissingOrZeroTakeTheDefaults) {
  const auto& c = GetParam();
  if (c.number) Put(HKEY_LOCAL_MACHINE, kData, u"MaxNumOfScheme", REG_DWORD, Dword(*c.number));
  if (c.nameLength) Put(HKEY_LOCAL_MACHINE, kData, u"MaxLenOfSchemeName", REG_DWORD, Dword(*c.nameLength));
  if (c.hintLength) Put(HKEY_LOCAL_MACHINE, kData, u"MaxLenOfSchemeHint", REG_DWORD, Dword(*c.hintLength));
  CZoltCtrl ctrl;
  EXPECT_EQ(ctrl.GetMaxNumOfScheme(), c.expectedNumber);
  EXPECT_EQ(ctrl.GetMaxLenOfSchemeName(), c.expectedName);
  EXPECT_EQ(ctrl.GetMaxLenOfSchemeHint(), c.expectedHint);
}

// "Mixed" shows that each limit falls back by itself: the stored 12 is kept, the zero name length
// becomes 32 and the missing hint length 255.
INSTANTIATE_TEST_SUITE_P(Cases, ZoltCtrlSchemeLimits,
                         testing::Values(LimitCase{"Missing", {}, {}, {}, 50, 32, 255},
                                         LimitCase{"Zero", 0u, 0u, 0u, 50, 32, 255},
                                         LimitCase{"Set", 12u, 20u, 100u, 12, 20, 100},
                                         LimitCase{"Mixed", 12u, 0u, {}, 12, 32, 255}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(ZoltCtrlSchemeLimits, PerUserAndNativeViewValuesAreIgnored) {
  // 7 and 8 differ from each other and from the default 50, so a wrong source would be
  // recognizable in the failure.
  Put(HKEY_CURRENT_USER, kData, u"MaxNumOfScheme", REG_DWORD, Dword(7), 0);
  Put(HKEY_LOCAL_MACHINE, kData, u"MaxNumOfScheme", REG_DWORD, Dword(8), KEY_WOW64_64KEY);
  CZoltCtrl ctrl;
  EXPECT_EQ(ctrl.GetMaxNumOfScheme(), 50u);
}

TEST(ZoltCtrlXmlPath, ThirtyTwoBitViewFirstThenSixtyFourBitView) {
  {
    // The scopes matter: a new controller is built after each change, so every check sees a fresh
    // lookup.
    CZoltCtrl ctrl;
    EXPECT_FALSE(ctrl.HasXMLPath());
  }
  Put(HKEY_LOCAL_MACHINE, kClient, u"XMLPath", REG_SZ, Text(u"C:\\x64.xml"), KEY_WOW64_64KEY);
  {
    CZoltCtrl ctrl;
    EXPECT_TRUE(ctrl.HasXMLPath());
    EXPECT_EQ(Str(ctrl.GetXMLPath()), u"C:\\x64.xml");
  }
  // Both views now hold a path, and the 32-bit one wins.
  Put(HKEY_LOCAL_MACHINE, kClient, u"XMLPath", REG_SZ, Text(u"C:\\x86.xml"), KEY_WOW64_32KEY);
  CZoltCtrl ctrl;
  EXPECT_EQ(Str(ctrl.GetXMLPath()), u"C:\\x86.xml");
}

// The fallback depends on the key and not on the value. Once the 32-bit key exists, the 64-bit
// view is not consulted, even though only that one holds XMLPath.
TEST(ZoltCtrlXmlPath, ThirtyTwoBitKeyWithoutTheValueHidesTheOtherView) {
  Put(HKEY_LOCAL_MACHINE, kClient, u"Other", REG_SZ, Text(u"x"), KEY_WOW64_32KEY);
  Put(HKEY_LOCAL_MACHINE, kClient, u"XMLPath", REG_SZ, Text(u"C:\\x64.xml"), KEY_WOW64_64KEY);
  CZoltCtrl ctrl;
  EXPECT_FALSE(ctrl.HasXMLPath());
}

// The limit here is in bytes, half the room of the install path. 130 units without a terminator
// are 260 bytes and fit; with the terminator they are 262, and the path counts as missing instead
// of being cut.
TEST(ZoltCtrlXmlPath, BoundedTo260Bytes) {
  Put(HKEY_LOCAL_MACHINE, kClient, u"XMLPath", REG_SZ, Text(std::u16string(130, u'x'), false));
  {
    CZoltCtrl ctrl;
    EXPECT_EQ(Str(ctrl.GetXMLPath()), std::u16string(130, u'x'));
  }
  Put(HKEY_LOCAL_MACHINE, kClient, u"XMLPath", REG_SZ, Text(std::u16string(130, u'x')));
  CZoltCtrl ctrl;
  EXPECT_FALSE(ctrl.HasXMLPath());
}

TEST(ZoltCtrlReaders, SetupValuesFromThe32BitViewOnly) {
  CZoltCtrl ctrl;
  // Starts with text in it to show that a failed read empties the caller's string.
  CString id(u"stale");
  ctrl.GetBIOSBuildID(id);
  EXPECT_EQ(Str(id), u"");
  EXPECT_EQ(ctrl.GetSystemBrandID(), 0u);
  EXPECT_EQ(ctrl.GetDelayStartup(), 0u);

  // A view of 0 doubles as the mark for the per-user hive; the other round writes to the 64-bit
  // view of the machine hive. None of these values may be found.
  for (REGSAM elsewhere : {REGSAM{0}, REGSAM{KEY_WOW64_64KEY}}) {
    const HKEY root = elsewhere == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    Put(root, kSetup, u"SystemBrandID", REG_DWORD, Dword(4), elsewhere);
    Put(root, kSetup, u"BIOSBuildID", REG_SZ, Text(u"X1"), elsewhere);
    Put(root, kData, u"DelayStartup", REG_DWORD, Dword(5), elsewhere);
  }
  EXPECT_EQ(ctrl.GetSystemBrandID(), 0u);
  EXPECT_EQ(ctrl.GetDelayStartup(), 0u);
  ctrl.GetBIOSBuildID(id);
  EXPECT_EQ(Str(id), u"");

  // The controller has already answered 0 for these values, so finding them now shows that they
  // are read at each call and not kept.
  Put(HKEY_LOCAL_MACHINE, kSetup, u"SystemBrandID", REG_DWORD, Dword(0x31));
  Put(HKEY_LOCAL_MACHINE, kData, u"DelayStartup", REG_DWORD, Dword(1));
  EXPECT_EQ(ctrl.GetSystemBrandID(), 0x31u);
  EXPECT_EQ(ctrl.GetDelayStartup(), 1u);
}

struct BuildIdCase {
  const char* name;
  Bytes value;
  std::u16string expected;
};

class ZoltCtrlBiosBuildId : public testing::TestWithParam<BuildIdCase> {};

TEST_P(ZoltCtrlBiosBuildId, AtMostThreeUnits) {
  Put(HKEY_LOCAL_MACHINE, kSetup, u"BIOSBuildID", REG_SZ, GetParam().value);
  CZoltCtrl ctrl;
  CString id;
  ctrl.GetBIOSBuildID(id);
  EXPECT_EQ(Str(id), GetParam().expected);
}

// Room is for three units, or 6 bytes. "A1" with its terminator and "A1B" without one fill it
// exactly; "A1B" with a terminator needs 8 bytes, so the read fails and the result is empty, not
// shortened.
INSTANTIATE_TEST_SUITE_P(Cases, ZoltCtrlBiosBuildId,
                         testing::Values(BuildIdCase{"Short", Text(u"A1"), u"A1"},
                                         BuildIdCase{"ThreeUnitsUnterminated", Text(u"A1B", false), u"A1B"},
                                         BuildIdCase{"ThreeUnitsTerminated", Text(u"A1B"), u""},
                                         BuildIdCase{"Empty", Text(u""), u""}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Without a policy access counts as allowed, giving 1. A 0 in the 32-bit view changes nothing;
// only the 64-bit view is obeyed.
TEST(ZoltCtrlReaders, WebAccessPolicyFromTheNativeView) {
  CZoltCtrl ctrl;
  EXPECT_EQ(ctrl.GetWebAccessPolicy(), 1u);
  Put(HKEY_LOCAL_MACHINE, kPolicy, u"WebAccess", REG_DWORD, Dword(0), KEY_WOW64_32KEY);
  EXPECT_EQ(ctrl.GetWebAccessPolicy(), 1u);
  Put(HKEY_LOCAL_MACHINE, kPolicy, u"WebAccess", REG_DWORD, Dword(0), KEY_WOW64_64KEY);
  EXPECT_EQ(ctrl.GetWebAccessPolicy(), 0u);
}

TEST(ZoltCtrlNativeX64, FromTheNativeProcessor) {
  // Taken before any controller exists, so the comparison in the loop catches a library reference
  // that is not given back.
  const int references = emu::loader::RefCount(u"Kernel32.dll");
  for (const WORD architecture : {WORD{PROCESSOR_ARCHITECTURE_AMD64}, WORD{PROCESSOR_ARCHITECTURE_INTEL}}) {
    emu::sysinfo::SetProcessor({architecture, 4});
    CZoltCtrl ctrl;
    EXPECT_EQ(ctrl.IsNativeX64() != FALSE, architecture == PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_EQ(emu::loader::RefCount(u"Kernel32.dll"), references);
  }
}

TEST(ZoltCtrlVersion, XpOrLater) {
  struct Case {
    DWORD major, minor, platform;
    bool xpOrLater;
  };
  // 5.1 is XP and 5.0 is Windows 2000, so the minor number decides within major 5. The last case
  // has a high enough version but not the NT platform, and must still fail.
  for (const Case c : {Case{6, 2, VER_PLATFORM_WIN32_NT, true}, Case{5, 1, VER_PLATFORM_WIN32_NT, true},
                       Case{5, 0, VER_PLATFORM_WIN32_NT, false}, Case{6, 0, 1, false}}) {
    emu::sysinfo::Version version;
    version.major = c.major;
    version.minor = c.minor;
    version.platform = c.platform;
    emu::sysinfo::SetVersion(version);
    CZoltCtrl ctrl;
    EXPECT_EQ(ctrl.IsXPOrLater() != FALSE, c.xpOrLater) << c.major << "." << c.minor;
  }
}

TEST(ZoltCtrlNativeX64, FalseWithoutTheNativeExport) {
  CZoltCtrl ctrl;
  const int references = emu::loader::RefCount(u"Kernel32.dll");
  // Removed after the controller was built, so the export has to be looked up during the call. The
  // answer is then false, and the library reference is released on this path too.
  emu::loader::RemoveExport(u"Kernel32.dll", "GetNativeSystemInfo");
  EXPECT_FALSE(ctrl.IsNativeX64());
  EXPECT_EQ(emu::loader::RefCount(u"Kernel32.dll"), references);
}

TEST(ZoltCtrlSharedMapping, ControllersShareTheMappingAndOutliveEachOther) {
  // Held by pointer so that it can be destroyed while the second controller lives on.
  auto first = std::make_unique<CZoltCtrl>();
  CZoltCtrl second;
  ASSERT_NE(first->GetSharedView(), nullptr);
  ASSERT_NE(second.GetSharedView(), nullptr);
  // Byte 15 is the last one of the 16-byte view opened below, so both ends of the block get
  // checked.
  static_cast<BYTE*>(first->GetSharedView())[15] = 0x5A;
  EXPECT_EQ(static_cast<BYTE*>(second.GetSharedView())[15], 0x5A);
  first.reset();
  // Writing after the first controller is gone shows that the second has a view of its own.
  static_cast<BYTE*>(second.GetSharedView())[0] = 0xA5;
  // A third opening by name, independent of both controllers, must see the bytes written through
  // each of them.
  HANDLE other = OpenFileMappingW(FILE_MAP_READ, FALSE, kMappingName);
  ASSERT_NE(other, nullptr);
  auto* view = static_cast<BYTE*>(MapViewOfFile(other, FILE_MAP_READ, 0, 0, 16));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], 0xA5);
  EXPECT_EQ(view[15], 0x5A);
  UnmapViewOfFile(view);
  CloseHandle(other);
}

TEST(ZoltCtrlSharedMapping, EveryoneReadsAndWritesButCannotChangeItsSecurity) {
  CZoltCtrl ctrl;
  HANDLE readWrite = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, kMappingName);
  EXPECT_NE(readWrite, nullptr);
  if (readWrite != nullptr) CloseHandle(readWrite);
  // These rights would let a caller replace the access list or the owner. The error must be access
  // denied: a wrong name would also return null, but with another error.
  for (ACCESS_MASK right : {ACCESS_MASK{WRITE_DAC}, ACCESS_MASK{WRITE_OWNER}}) {
    EXPECT_EQ(OpenFileMappingW(right, FALSE, kMappingName), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
}

// The inner scope ends the only controller before the name is tried. Any handle or view left open
// would keep the mapping alive and let the opening succeed.
TEST(ZoltCtrlSharedMapping, TheMappingGoesWithTheLastController) {
  { CZoltCtrl ctrl; }
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, kMappingName), nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emu/loader.h"
#include "emu/machine.h"
#include "emu/registry.h"
#include "ext_planted_copies.h"
#include "notebook/profile.h"
#include "notebook/processor_speed_library.h"
#include "platform/CZoltExtDllGSV.h"
#include "windows.h"

namespace {

using notebook::kProcessorSpeedKey;

struct ByName {
  template <class P>
  std::string operator()(const testing::TestParamInfo<P>& p) const {
    return p.param.name;
  }
};

constexpr char16_t kKey32[] = u"HKLM\\SOFTWARE\\WOW6432Node\\INTEL\\PRPC";

notebook::ProcessorSpeedConfig Config(DWORD flags = 0x10000000, DWORD version = 0x901, DWORD prefs = 0) {
  notebook::ProcessorSpeedConfig config;
  config.installed = true;
  config.flags = flags;
  config.smiVersion = version;
  config.systemPrefs = prefs;
  return config;
}

void Install(const notebook::ProcessorSpeedConfig& config) {
  notebook::InstallProcessorSpeedLibrary(config, notebook::Files::Put);
}

DWORD Prefs() {
  const auto value = emu::registry::GetValue(kProcessorSpeedKey, u"SystemPrefs");
  if (!value || value->data.size() != 4) return 0xDEADBEEF;
  return value->data[0] | value->data[1] << 8 | value->data[2] << 16 | static_cast<DWORD>(value->data[3]) << 24;
}

// An 8-byte value whose first four bytes would pass for a DWORD.
void PutOversized(const char16_t* name, DWORD low) {
  std::vector<BYTE> data(8, 0);
  for (int i = 0; i < 4; ++i) data[i] = static_cast<BYTE>(low >> (8 * i));
  ASSERT_TRUE(emu::registry::SetValue(kProcessorSpeedKey, name, REG_BINARY, data));
}

struct ModeCase {
  const char* name;
  bool installed;
  DWORD flags;
  DWORD queryResult;
  DWORD version;
  std::vector<std::string> missing;
  DWORD mode;
};

class GsvMode : public testing::TestWithParam<ModeCase> {};

TEST_P(GsvMode, FollowsFlagsAndVersion) {
  const ModeCase& c = GetParam();
  auto config = Config(c.flags, c.version);
  config.installed = c.installed;
  config.queryResult = c.queryResult;
  config.missingExports = c.missing;
  Install(config);
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.GetMode(), c.mode);
  // Without a mode the library is not kept loaded.
  EXPECT_EQ(emu::loader::IsLoaded(notebook::ProcessorSpeedLibraryPath()), c.mode != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GsvMode,
    testing::Values(ModeCase{"NotInstalled", false, 0x10000000, 0, 0x901, {}, 0},
                    ModeCase{"OnlyLowFlagBits", true, 0x0FFFFFFF, 0, 0x901, {}, 0},
                    ModeCase{"Bit28NewVersion", true, 0x10000000, 0, 0x901, {}, 2},
                    ModeCase{"Bit31NewVersion", true, 0x80000000, 0, 0x901, {}, 2},
                    ModeCase{"Version900", true, 0x10000000, 0, 0x900, {}, 1},
                    ModeCase{"QueryFails", true, 0x20000000, 1, 0x901, {}, 1},
                    ModeCase{"QueryMissing", true, 0x40000000, 0, 0x901, {"PRPC_QuerySMIVersion"}, 1}),
    ByName());

TEST(GsvModeReads, FlagsTooLongForADwordIsAFailedRead) {
  Install(Config());
  PutOversized(u"Flags", 0x10000000);
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.GetMode(), 0u);
}

TEST(GsvModeReads, FlagsAreReadInTheNativeViewOnly) {
  Install(Config());
  ASSERT_TRUE(emu::registry::SetDword(kProcessorSpeedKey, u"Flags", 0));
  ASSERT_TRUE(emu::registry::SetDword(kKey32, u"Flags", 0x10000000));
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.GetMode(), 0u);
}

TEST(GsvLoad, APlantedCopyOutsideTheSystemDirectoryIsNeverTaken) {
  ASSERT_TRUE(emu::registry::SetDword(kProcessorSpeedKey, u"Flags", 0x10000000));
  ext_planted::PlantCopies(notebook::kProcessorSpeedLibraryFile, {});
  {
    CZoltExtDllGSV gsv;
    EXPECT_EQ(gsv.GetMode(), 0u);
    EXPECT_FALSE(ext_planted::AnyPlantedCopyLoaded(notebook::kProcessorSpeedLibraryFile));
  }
  // With the genuine library installed as well, that one is taken.
  Install(Config());
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.GetMode(), 2u);
  EXPECT_TRUE(emu::loader::IsLoaded(notebook::ProcessorSpeedLibraryPath()));
  EXPECT_FALSE(ext_planted::AnyPlantedCopyLoaded(notebook::kProcessorSpeedLibraryFile));
  ext_planted::ExpectSystemDirectoryOnly(notebook::kProcessorSpeedLibraryFile);
}

struct GetCase {
  DWORD version;  // 0x900: one bit per index, 0x901: two
  DWORD prefs;
  UINT index;
  DWORD state;
};

class GsvGetState : public testing::TestWithParam<GetCase> {};

TEST_P(GsvGetState, ReadsTheIndexNibble) {
  const GetCase& c = GetParam();
  Install(Config(0x10000000, c.version, c.prefs));
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.GetCPUSpeedState(c.index), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    OneBit, GsvGetState,
    testing::Values(GetCase{0x900, 0x00000010, 1, 1}, GetCase{0x900, 0x000000E1, 1, 2},
                    GetCase{0x900, 0x00000001, 0, 1}, GetCase{0x900, 0x0000000E, 0, 2},
                    GetCase{0x900, 0x10000000, 7, 1}, GetCase{0x900, 0xFFFFFFFF, 8, 0}));
INSTANTIATE_TEST_SUITE_P(
    TwoBits, GsvGetState,
    testing::Values(GetCase{0x901, 0x000000C0, 1, 1}, GetCase{0x901, 0x00000030, 1, 2},
                    GetCase{0x901, 0x00000010, 1, 3}, GetCase{0x901, 0x00000020, 1, 4},
                    GetCase{0x901, 0xFFFFFF2F, 1, 4}, GetCase{0x901, 0x00000003, 0, 2},
                    GetCase{0x901, 0x10000000, 7, 3}, GetCase{0x901, 0xFFFFFFFF, 8, 0}));

TEST(GsvGetStateReads, UnreadablePrefsCountAsZero) {
  for (const auto& [version, state] : {std::pair<DWORD, DWORD>{0x900, 2}, {0x901, 1}}) {
    emu::ResetMachine();
    Install(Config(0x10000000, version, 0x00000033));
    CZoltExtDllGSV gsv;
    PutOversized(u"SystemPrefs", 0x00000033);
    EXPECT_EQ(gsv.GetCPUSpeedState(0), state) << std::hex << version;
  }
}

TEST(GsvGetStateReads, WithoutTheLibraryEveryStateIsZero) {
  ASSERT_TRUE(emu::registry::SetDword(kProcessorSpeedKey, u"Flags", 0x10000000));
  ASSERT_TRUE(emu::registry::SetDword(kProcessorSpeedKey, u"SystemPrefs", 0x11));
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.GetCPUSpeedState(0), 0u);
  EXPECT_EQ(gsv.SetCPUSpeedState(0, 1), 0u);
  EXPECT_EQ(gsv.SetCPUSpeedStates(1, 1), 0u);
  EXPECT_EQ(Prefs(), 0x11u);
}

struct SetCase {
  const char* name;
  DWORD version;
  DWORD before;
  UINT index;
  INT state;
  DWORD after;
};

class GsvSetState : public testing::TestWithParam<SetCase> {};

TEST_P(GsvSetState, WritesTheIndexBitsOnlyAndAppliesThem) {
  const SetCase& c = GetParam();
  Install(Config(0x10000000, c.version, c.before));
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.SetCPUSpeedState(c.index, c.state), 1u);
  EXPECT_EQ(Prefs(), c.after);
  // The library is told after the write, so it applies the new preferences.
  EXPECT_EQ(notebook::ProcessorSpeedUpdateCount(), 1u);
  EXPECT_EQ(notebook::AppliedSystemPrefs(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GsvSetState,
    testing::Values(SetCase{"OneBitSetsBit0", 0x900, 0x00000000, 1, 1, 0x00000010},
                    SetCase{"OneBitOtherStateClears", 0x900, 0x000000FF, 0, 2, 0x000000FE},
                    SetCase{"OneBitKeepsHigherBits", 0x900, 0x000000EE, 1, 3, 0x000000EE},
                    SetCase{"TwoBitsState3", 0x901, 0xFFFFFFFF, 1, 3, 0xFFFFFFDF},
                    SetCase{"TwoBitsState1", 0x901, 0x00000033, 0, 1, 0x00000030},
                    SetCase{"TwoBitsState2", 0x901, 0x00000000, 0, 2, 0x00000003},
                    SetCase{"TwoBitsState4", 0x901, 0x0000000C, 0, 4, 0x0000000E},
                    SetCase{"TwoBitsUnknownState", 0x901, 0x00000003, 0, 9, 0x00000000},
                    SetCase{"TwoBitsIndex7", 0x901, 0x00000000, 7, 4, 0x20000000}),
    ByName());

TEST(GsvSetStateRange, AnIndexWithoutANibbleChangesNothing) {
  Install(Config(0x10000000, 0x901, 0x12345678));
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.SetCPUSpeedState(8, 2), 0u);
  EXPECT_EQ(Prefs(), 0x12345678u);
  EXPECT_EQ(notebook::ProcessorSpeedUpdateCount(), 0u);
}

struct PairCase {
  const char* name;
  DWORD version;
  DWORD before;
  INT index1;
  INT index0;
  DWORD after;
};

class GsvSetStates : public testing::TestWithParam<PairCase> {};

TEST_P(GsvSetStates, WritesBothNibblesAtOnce) {
  const PairCase& c = GetParam();
  Install(Config(0x10000000, c.version, c.before));
  CZoltExtDllGSV gsv;
  EXPECT_EQ(gsv.SetCPUSpeedStates(c.index1, c.index0), 1u);
  EXPECT_EQ(Prefs(), c.after);
  EXPECT_EQ(notebook::ProcessorSpeedUpdateCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GsvSetStates,
    testing::Values(PairCase{"OneBitClearsBit4SetsBit0", 0x900, 0x00000010, 2, 1, 0x00000001},
                    PairCase{"OneBitKeepsOtherBits", 0x900, 0xFFFFFFFF, 1, 2, 0xFFFFFFFE},
                    PairCase{"TwoBits", 0x901, 0x0000FFFF, 3, 4, 0x0000FFDE},
                    PairCase{"TwoBitsBothState1", 0x901, 0x000000FF, 1, 1, 0x000000CC}),
    ByName());

TEST(GsvSetResult, FollowsTheLibrarysUpdate) {
  struct Case {
    const char* name;
    DWORD updateResult;
    std::vector<std::string> missing;
    DWORD result;
  };
  for (const Case& c : {Case{"Applied", 0, {}, 1}, Case{"Refused", 7, {}, 0},
                        Case{"NoUpdateExport", 0, {"PRPC_UpdateSettings"}, 1}}) {
    emu::ResetMachine();
    auto config = Config(0x10000000, 0x901, 0);
    config.updateResult = c.updateResult;
    config.missingExports = c.missing;
    Install(config);
    CZoltExtDllGSV gsv;
    EXPECT_EQ(gsv.SetCPUSpeedState(1, 2), c.result) << c.name;
    EXPECT_EQ(gsv.SetCPUSpeedStates(2, 2), c.result) << c.name;
    // The preferences are written whatever the library answers.
    EXPECT_EQ(Prefs(), 0x33u) << c.name;
  }
}

TEST(GsvSetResult, AKeyThatDoesNotOpenForWritingFails) {
  Install(Config(0x10000000, 0x901, 0x5));
  CZoltExtDllGSV gsv;
  emu::registry::FailKey(u"HKLM\\SOFTWARE\\INTEL\\PRPC", ERROR_ACCESS_DENIED);
  EXPECT_EQ(gsv.SetCPUSpeedState(0, 2), 0u);
  EXPECT_EQ(gsv.SetCPUSpeedStates(2, 2), 0u);
  EXPECT_EQ(gsv.GetCPUSpeedState(0), 0u);
  emu::registry::ClearFailures();
  EXPECT_EQ(Prefs(), 0x5u);
  EXPECT_EQ(notebook::ProcessorSpeedUpdateCount(), 0u);
  EXPECT_EQ(emu::registry::OpenKeyHandleCount(), 0u);
}

}  // namespace

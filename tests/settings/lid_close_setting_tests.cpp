// The lid-close action setting with Rapid Resume off (the scheme's own values)
// and on (the post-carry actions in the product's registry), and the setting
// of the scheme Rapid Resume recorded.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emu/console.h"
#include "emu/registry.h"
#include "platform/GuidTextAndMarkers.h"
#include "setting_fixture.h"
#include "settings/CInvalidIndexItem.h"
#include "settings/CLidCloseActionPowerSetting.h"
#include "sleep/CRapidResumeAction.h"
#include "win_powrprof.h"

namespace {

using emu::powrprof::Line;
using setting_fixture::G;

constexpr char16_t kUserKey[] = u"HKCU\\SOFTWARE\\Tavrin\\ZOLTV\\Data\\RapidResume";
constexpr char16_t kMachineKey[] = u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Data\\RapidResume";
constexpr char16_t kAc[] = u"PostCarryactionAC";
constexpr char16_t kDc[] = u"PostCarryActionDC";
const GUID kBalanced = GUID_TYPICAL_POWER_SAVINGS;
const GUID kPowerSaver = GUID_MAX_POWER_SAVINGS;

std::optional<DWORD> UserDword(std::u16string_view name) {
  const auto value = emu::registry::GetValue(kUserKey, name);
  if (!value || value->data.size() != 4) return std::nullopt;
  return static_cast<DWORD>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 | value->data[3] << 24);
}

class LidCloseSetting : public setting_fixture::SettingTest {
 protected:
  void SetUp() override {
    SettingTest::SetUp();
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Ac, kBalanced, GUID_SYSTEM_BUTTON_SUBGROUP,
                                              GUID_LIDCLOSE_ACTION, 3));
    ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, kBalanced, GUID_SYSTEM_BUTTON_SUBGROUP,
                                              GUID_LIDCLOSE_ACTION, 3));
    // Made once the catalog is there: its items are the possible values then.
    m_setting = std::make_unique<CLidCloseActionPowerSetting>();
  }

  // A first drive that is a solid-state drive keeps Rapid Resume on without
  // asking the shock sensor.
  static void RapidResumeOn(DWORD enabled = 1) {
    ASSERT_TRUE(emu::registry::SetDword(kUserKey, u"EnableRapidResume", enabled));
    ASSERT_TRUE(
        emu::registry::SetDword(u"HKLM\\SOFTWARE\\WOW6432Node\\Tavrin\\ZOLTV\\Setup", u"PhisicalDrive0IsSSD", 1));
  }

  static DWORD Lid(Line line, const GUID& scheme = kBalanced) {
    return Scheme(line, scheme, GUID_SYSTEM_BUTTON_SUBGROUP, GUID_LIDCLOSE_ACTION);
  }

  static std::vector<std::u16string> RapidResumeWrites() {
    std::vector<std::u16string> names;
    for (const auto& call : emu::registry::CallLog()) {
      if (call.function == "RegSetValueExW" && call.keyPath.find(u"RapidResume") != std::u16string::npos) {
        names.push_back(call.valueName);
      }
    }
    return names;
  }

  std::unique_ptr<CLidCloseActionPowerSetting> m_setting;
};

struct ReadCase {
  const char* name;
  std::optional<DWORD> user;
  std::optional<DWORD> machine;
  // The index of the item read; nullopt for the shared invalid item.
  std::optional<UINT> item;
};

class RedirectedRead : public LidCloseSetting, public testing::WithParamInterface<ReadCase> {};

TEST_P(RedirectedRead, ReadsThePostCarryActionsWhateverTheSchemeHolds) {
  const ReadCase& c = GetParam();
  RapidResumeOn();
  for (const char16_t* name : {kAc, kDc}) {
    if (c.user) {
      ASSERT_TRUE(emu::registry::SetDword(kUserKey, name, *c.user));
    }
    if (c.machine) {
      ASSERT_TRUE(emu::registry::SetDword(kMachineKey, name, *c.machine));
    }
  }
  m_setting->SetScheme(G(kBalanced));
  ASSERT_TRUE(m_setting->IsRapidResumeOverride());
  for (CIndexItem* item : {m_setting->GetAcItem(), m_setting->GetDcItem()}) {
    if (c.item) {
      ASSERT_TRUE(item->IsValid());
      EXPECT_EQ(item->GetIndex(), *c.item);
    } else {
      EXPECT_EQ(item, CInvalidIndexItem::Shared());
    }
  }
  EXPECT_TRUE(Calls("PowerReadACValueIndex").empty() && Calls("PowerReadDCValueIndex").empty())
      << "the scheme's own values were read";
}

INSTANTIATE_TEST_SUITE_P(Values, RedirectedRead,
                         testing::Values(ReadCase{"PerUser", 1, 2, 1u}, ReadCase{"PerMachine", std::nullopt, 2, 2u},
                                         ReadCase{"Neither", std::nullopt, std::nullopt, 0u},
                                         ReadCase{"LastItem", 3, std::nullopt, 3u},
                                         ReadCase{"PastTheList", 4, std::nullopt, std::nullopt}),
                         [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST_F(LidCloseSetting, EachSideReadsItsOwnValueNameAsSpelled) {
  RapidResumeOn();
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, kAc, 1));
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, kDc, 2));
  m_setting->SetScheme(G(kBalanced));
  emu::registry::ClearCallLog();
  EXPECT_EQ(m_setting->GetAcItem()->GetIndex(), 1u);
  EXPECT_EQ(m_setting->GetDcItem()->GetIndex(), 2u);
  std::vector<std::u16string> read;
  for (const auto& call : emu::registry::CallLog()) {
    if (call.function == "RegQueryValueExW" && (call.valueName == kAc || call.valueName == kDc)) {
      if (read.empty() || read.back() != call.valueName) read.push_back(call.valueName);
    }
  }
  EXPECT_EQ(read, (std::vector<std::u16string>{kAc, kDc}));
}

struct NormalCase {
  const char* name;
  DWORD enabled;
  GUID scheme;
  bool rapidResumeScheme;
};

class NotRedirected : public LidCloseSetting, public testing::WithParamInterface<NormalCase> {};

// Whenever the redirection does not hold, the setting reads and writes the
// scheme it is bound to, exactly as the plain setting does.
TEST_P(NotRedirected, ReadsAndWritesTheBoundScheme) {
  const NormalCase& c = GetParam();
  RapidResumeOn(c.enabled);
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, kDc, 1));
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, kAc, 1));
  ASSERT_TRUE(emu::powrprof::SetSchemeValue(Line::Dc, kPowerSaver, GUID_SYSTEM_BUTTON_SUBGROUP,
                                            GUID_LIDCLOSE_ACTION, 2));
  if (c.rapidResumeScheme) m_setting->SetRapidResumeScheme();
  m_setting->SetScheme(G(c.scheme));
  EXPECT_FALSE(m_setting->IsRapidResumeOverride());
  CRegularIndexPowerSetting plain(G(GUID_SYSTEM_BUTTON_SUBGROUP), G(GUID_LIDCLOSE_ACTION));
  plain.SetScheme(G(c.scheme));
  EXPECT_EQ(m_setting->GetDcItem()->GetIndex(), plain.GetDcItem()->GetIndex());
  EXPECT_NE(m_setting->GetDcItem()->GetIndex(), 1u);

  emu::registry::ClearCallLog();
  EXPECT_TRUE(m_setting->WriteAcIndex(0));
  EXPECT_EQ(Lid(Line::Ac, c.scheme), 0u);
  EXPECT_TRUE(RapidResumeWrites().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotRedirected,
    testing::Values(NormalCase{"RapidResumeOff", 0, kBalanced, false},
                    NormalCase{"AnotherScheme", 1, kPowerSaver, false},
                    NormalCase{"RapidResumeSchemeThatIsActive", 1, kBalanced, true}),
    [](const testing::TestParamInfo<NormalCase>& p) { return std::string(p.param.name); });

TEST_F(LidCloseSetting, ASettingBoundToTheNoGuidMarkerIsNeverRedirected) {
  RapidResumeOn();
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, kDc, 1));
  EXPECT_FALSE(m_setting->IsRapidResumeOverride());
  CRegularIndexPowerSetting plain(G(GUID_SYSTEM_BUTTON_SUBGROUP), G(GUID_LIDCLOSE_ACTION));
  EXPECT_EQ(m_setting->GetDcItem(), plain.GetDcItem());
}

TEST_F(LidCloseSetting, ADetachedSettingKeepsItsPendingValues) {
  RapidResumeOn();
  m_setting->SetScheme(MissingSchemeGuid());
  m_setting->SetPendingAc(1);
  m_setting->SetPendingDc(2);
  EXPECT_FALSE(m_setting->IsRapidResumeOverride());
  EXPECT_EQ(m_setting->GetAcItem()->GetIndex(), 1u);
  EXPECT_EQ(m_setting->GetDcItem()->GetIndex(), 2u);
  CRegularIndexPowerSetting other(G(GUID_SYSTEM_BUTTON_SUBGROUP), G(GUID_LIDCLOSE_ACTION));
  other.SetScheme(MissingSchemeGuid());
  m_setting->CopyPendingTo(other);
  EXPECT_EQ(other.GetAcItem()->GetIndex(), 1u);
  EXPECT_EQ(other.GetDcItem()->GetIndex(), 2u);
}

// Without the active scheme the active GUID counts as all zeros.
TEST_F(LidCloseSetting, AnUnreadableActiveSchemeRedirectsOnlyTheAllZeroGuid) {
  RapidResumeOn();
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, kDc, 1));
  m_setting->SetScheme(G(kBalanced));
  emu::powrprof::FailNextCalls("PowerGetActiveScheme", 1, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(m_setting->IsRapidResumeOverride());

  m_setting->SetScheme(G(GUID{}));
  emu::powrprof::FailNextCalls("PowerGetActiveScheme", 1, ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(m_setting->IsRapidResumeOverride());
  emu::powrprof::RemoveLibrary();
  EXPECT_EQ(m_setting->GetDcItem()->GetIndex(), 1u);
}

TEST_F(LidCloseSetting, RedirectionFollowsTheActiveSchemeOnEveryCall) {
  RapidResumeOn();
  m_setting->SetScheme(G(kPowerSaver));
  EXPECT_FALSE(m_setting->IsRapidResumeOverride());
  ASSERT_TRUE(emu::power::SetActiveScheme(emu::power::kPowerSaverScheme));
  EXPECT_TRUE(m_setting->IsRapidResumeOverride());
  ASSERT_TRUE(emu::registry::SetDword(kUserKey, u"EnableRapidResume", 0));
  EXPECT_FALSE(m_setting->IsRapidResumeOverride());
}

struct WriteCase {
  const char* name;
  bool byValue;
  UINT argument;
  BOOL result;
  // The stored post-carry index; nullopt when nothing is stored.
  std::optional<DWORD> stored;
};

class RedirectedWrite : public LidCloseSetting, public testing::WithParamInterface<WriteCase> {};

// Redirected writes store a post-carry action of an item the list offers and
// leave the scheme alone.
TEST_P(RedirectedWrite, StoresOnlyListedActions) {
  const WriteCase& c = GetParam();
  RapidResumeOn();
  m_setting->SetScheme(G(kBalanced));
  for (const bool dc : {false, true}) {
    const BOOL result = dc ? (c.byValue ? m_setting->WriteDcValue(c.argument) : m_setting->WriteDcIndex(c.argument))
                           : (c.byValue ? m_setting->WriteAcValue(c.argument) : m_setting->WriteAcIndex(c.argument));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(UserDword(dc ? kDc : kAc), c.stored);
  }
  EXPECT_TRUE(Calls("PowerWrite").empty());
  EXPECT_EQ(Lid(Line::Ac), 3u);
  EXPECT_EQ(Lid(Line::Dc), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RedirectedWrite,
                         testing::Values(WriteCase{"IndexListed", false, 2, TRUE, 2},
                                         WriteCase{"IndexOfTheSchemesOwnValue", false, 3, TRUE, 3},
                                         WriteCase{"IndexPastTheList", false, 4, FALSE, std::nullopt},
                                         WriteCase{"ValueListed", true, 1, TRUE, 1},
                                         WriteCase{"ValueNotOffered", true, 9, FALSE, std::nullopt}),
                         [](const testing::TestParamInfo<WriteCase>& p) { return std::string(p.param.name); });

TEST_F(LidCloseSetting, ARedirectedWriteAnswersWhetherItWasStored) {
  RapidResumeOn();
  m_setting->SetScheme(G(kBalanced));
  emu::registry::FailNextCalls("RegSetValueExW", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(m_setting->WriteDcIndex(1));
  EXPECT_EQ(UserDword(kDc), std::nullopt);
  // The do-nothing flag is still brought up to date.
  EXPECT_EQ(UserDword(u"IsOrigLidCloseDoNothing"), 1u);
}

TEST_F(LidCloseSetting, ARedirectedWriteUpdatesTheDoNothingFlag) {
  RapidResumeOn();
  m_setting->SetScheme(G(kBalanced));
  ASSERT_TRUE(m_setting->WriteAcIndex(0));
  ASSERT_TRUE(m_setting->WriteDcIndex(2));
  EXPECT_EQ(UserDword(u"IsOrigLidCloseDoNothing"), 0u);
  ASSERT_TRUE(m_setting->WriteDcValue(0));
  EXPECT_EQ(UserDword(u"IsOrigLidCloseDoNothing"), 1u);
}

TEST_F(LidCloseSetting, ApplyPendingOnARedirectedSettingStoresBothThroughRapidResumeAcFirst) {
  RapidResumeOn();
  m_setting->SetScheme(G(kBalanced));
  m_setting->SetPendingAc(1);
  m_setting->SetPendingDc(2);
  emu::registry::ClearCallLog();
  m_setting->ApplyPending();
  EXPECT_EQ(UserDword(kAc), 1u);
  EXPECT_EQ(UserDword(kDc), 2u);
  EXPECT_EQ(RapidResumeWrites(), (std::vector<std::u16string>{kAc, u"IsOrigLidCloseDoNothing", kDc,
                                                              u"IsOrigLidCloseDoNothing"}));
  EXPECT_TRUE(Calls("PowerWrite").empty());
}

TEST_F(LidCloseSetting, ApplyPendingOnANormalSettingWritesTheScheme) {
  m_setting->SetScheme(G(kBalanced));
  m_setting->SetPendingAc(1);
  m_setting->SetPendingDc(2);
  m_setting->ApplyPending();
  EXPECT_EQ(Calls("PowerWrite"), (std::vector<std::string>{"PowerWriteACValueIndex", "PowerWriteDCValueIndex"}));
  EXPECT_EQ(Lid(Line::Ac), 1u);
  EXPECT_EQ(Lid(Line::Dc), 2u);
}

TEST_F(LidCloseSetting, AWriteOfWhatTheSchemeHoldsIsSkipped) {
  m_setting->SetScheme(G(kBalanced));
  emu::powrprof::ClearCallLog();
  EXPECT_TRUE(m_setting->WriteDcIndex(3));
  EXPECT_TRUE(m_setting->WriteAcValue(3));
  EXPECT_TRUE(Calls("PowerWrite").empty());
  EXPECT_FALSE(m_setting->WriteDcIndex(4));
  EXPECT_FALSE(m_setting->WriteDcValue(9));
  EXPECT_TRUE(Calls("PowerWrite").empty());
  EXPECT_TRUE(m_setting->WriteDcValue(2));
  EXPECT_EQ(Calls("PowerWrite"), (std::vector<std::string>{"PowerWriteDCValueIndex"}));
  EXPECT_EQ(Lid(Line::Dc), 2u);
}

// A normal write never makes Rapid Resume's action object.
TEST_F(LidCloseSetting, OnlyTheRapidResumeSchemesSettingMakesTheActionObject) {
  m_setting->SetScheme(G(kBalanced));
  ASSERT_TRUE(m_setting->WriteDcIndex(1));
  EXPECT_TRUE(emu::console::CreatedDesktops().empty());
}

TEST_F(LidCloseSetting, AChangeOfTheRapidResumeSchemeMarksTheActionObject) {
  RapidResumeOn();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CLidCloseActionPowerSetting setting;
        setting.SetScheme(G(kBalanced));
        setting.SetRapidResumeScheme();
        // Unchanged: neither the scheme nor the action object is touched.
        const bool untouched = setting.WriteDcIndex(3) && emu::console::CreatedDesktops().empty();
        const bool written = setting.WriteDcValue(1) && Lid(Line::Dc) == 1;
        const bool marked = emu::console::CreatedDesktops().size() == 1 &&
                            CRapidResumeAction::Instance().IsLidActionChanged();
        std::_Exit(untouched && written && marked ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
